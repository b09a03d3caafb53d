#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "layout/compose/compose_story.hpp"
#include "layout/compose/tests/document_fixtures.hpp"

namespace layout::compose {
namespace {

using namespace testing;

constexpr model::Id kStory = 80;

model::Para noted(const std::string& text, const std::string& note) {
    model::Para para = paragraph(text);
    para.runs.push_back(special_run(model::Footnote{note}));
    model::Run tail;
    tail.text = " " + words(20, 3);
    para.runs.push_back(tail);
    return para;
}

// Two threaded frames 300 pt high on two pages.
model::Document noted_document(model::BlockList blocks) {
    model::Document doc;
    doc.pages.push_back(page_of({text_frame(1, kStory, {0, 0, 240, 300})}));
    doc.pages.push_back(page_of({text_frame(2, kStory, {0, 0, 240, 300})}));
    add_story(doc, story_of(kStory, {1, 2}, std::move(blocks)));
    return doc;
}

ComposedStory compose(const model::Document& doc) {
    return compose_story(clean_context(), doc, CompositionJob{}, kStory, std::nullopt,
                         story_chain_frames(doc, *model::find_story(doc, kStory)));
}

double bottom(const text_engine::ComposedLine& line) {
    return double(line.baseline) + line.descent;
}

TEST(FootnoteAreas, FootnotesSitAtTheFrameBottomBelowARuleAndTheTextKeepsClearOfThem) {
    model::BlockList blocks;
    for (std::size_t i = 0; i < 14; ++i) blocks.emplace_back(paragraph(words(30, i)));
    blocks.make_mut(1) = noted(words(10, 1), "First note,\non two lines.");
    blocks.make_mut(3) = noted(words(10, 2), "Second note.");
    const ComposedStory story = compose(noted_document(blocks));

    ASSERT_EQ(story.footnote_refs.size(), 2u);
    EXPECT_EQ(story.footnote_refs[0].number, 1u);
    EXPECT_EQ(story.footnote_refs[1].number, 2u);
    ASSERT_EQ(story.footnote_areas.size(), 1u);
    const FootnoteArea& area = story.footnote_areas[0];
    EXPECT_EQ(area.frame, 0u);
    ASSERT_EQ(area.texts.size(), 2u);
    EXPECT_EQ(area.texts[0], "1\u2002First note,\u2028on two lines.");
    EXPECT_EQ(area.texts[1], "2\u2002Second note.");
    ASSERT_FALSE(area.lines.empty());
    EXPECT_NEAR(bottom(area.lines.back()), 300.0, 1e-3);
    // Without a "footnote" style the notes are set at 80 % of the base size.
    ASSERT_FALSE(area.lines[0].glyph_runs.empty());
    EXPECT_FLOAT_EQ(area.lines[0].glyph_runs[0].size, 12.0f * 0.8f);

    const StoryLine* reference = nullptr;
    for (const auto& line : story.lines)
        if (line.block == 1 && reference == nullptr) reference = &line;
    ASSERT_NE(reference, nullptr);
    EXPECT_DOUBLE_EQ(area.separator.x0, reference->line.x);
    EXPECT_NEAR(area.separator.x1, area.separator.x0 + reference->line.width / 3.0, 1e-4);
    const double area_top = area.separator.y + 4.5;
    EXPECT_GE(area.lines.front().baseline - area.lines.front().ascent, area_top - 1e-3);
    // The space kept free is the area and 9 pt more, so the body ends 4.5 pt above the rule.
    for (const auto& line : story.lines)
        if (line.chain_frame == 0) {
            EXPECT_LE(bottom(line.line), area.separator.y - 4.5 + 1e-3);
        }
}

TEST(FootnoteAreas, TheRuleLiesBetweenTheTextAndTheNotesInEveryKindOfFrame) {
    const struct {
        const char* name;
        std::function<void(model::Item&)> frame;
        std::size_t noted_block;
        bool composed_before = false;
    } cases[] = {
        {"a plain frame", [](model::Item&) {}, 2},
        {"a frame with an inset", [](model::Item& item) { item.appearance.inset = model::Insets::all(12.0); },
         2},
        {"a frame aligned to its bottom",
         [](model::Item& item) {
             std::get<model::TextFrame>(item.kind).vertical = model::VerticalAlign::Bottom;
         },
         2},
        {"two columns", [](model::Item& item) { std::get<model::TextFrame>(item.kind).columns = 2; }, 2},
        {"a note near the frame's end", [](model::Item&) {}, 9},
        {"a note added to a story composed before", [](model::Item&) {}, 2, true},
    };
    for (const auto& c : cases) {
        model::BlockList blocks;
        for (std::size_t i = 0; i < 30; ++i) blocks.emplace_back(paragraph(words(30, i)));
        model::Document doc = noted_document(blocks);
        c.frame(doc.pages.make_mut(0).items.make_mut()[0]);
        LayoutContext& context = clean_context();
        const auto composed = [&] {
            return compose_story(context, doc, CompositionJob{}, kStory, std::nullopt,
                                 story_chain_frames(doc, *model::find_story(doc, kStory)));
        };
        if (c.composed_before) (void)composed();
        doc.stories.make_mut(0).make_mut().blocks.make_mut(c.noted_block) =
            noted(words(25, 4), "A note long enough to take two lines of the footnote area at its size.");
        const ComposedStory story = composed();
        ASSERT_FALSE(story.footnote_areas.empty()) << c.name;
        const FootnoteArea& area = story.footnote_areas[0];
        const double area_top = area.lines.front().baseline - area.lines.front().ascent;
        EXPECT_LT(area.separator.y, area_top) << c.name;
        for (const auto& line : story.lines) {
            if (line.chain_frame != area.frame) continue;
            EXPECT_LE(bottom(line.line), area.separator.y - 0.25) << c.name << ": block " << line.block;
        }
    }
}

TEST(FootnoteAreas, ANoteOfOversetTextGetsNoAreaAndAFootnoteStyleKeepsItsSize) {
    model::BlockList blocks;
    for (std::size_t i = 0; i < 40; ++i) blocks.emplace_back(paragraph(words(40, i)));
    blocks.make_mut(0) = noted(words(5), "Shown.");
    blocks.make_mut(39) = noted(words(5), "Overset.");
    model::Document doc = noted_document(blocks);
    model::ParagraphStyle style;
    style.id = "footnote";
    style.name = "Footnote";
    style.props.character.size = 7.0f;
    doc.styles.sheet.paragraph_styles.push_back(style);
    const ComposedStory story = compose(doc);

    EXPECT_TRUE(story.overset);
    EXPECT_EQ(story.placements.back().placed, 0u);
    ASSERT_EQ(story.footnote_refs.size(), 2u);
    ASSERT_EQ(story.footnote_areas.size(), 1u);
    ASSERT_EQ(story.footnote_areas[0].texts.size(), 1u);
    EXPECT_EQ(story.footnote_areas[0].texts[0], "1\u2002Shown.");
    EXPECT_FLOAT_EQ(story.footnote_areas[0].lines.front().glyph_runs.front().size, 7.0f);
}

TEST(FootnoteAreas, EachFrameGetsTheNotesOfItsOwnReferences) {
    model::BlockList blocks;
    for (std::size_t i = 0; i < 10; ++i) blocks.emplace_back(paragraph(words(30, i)));
    blocks.make_mut(0) = noted(words(5), "On the first page.");
    model::Para later = noted(words(5), "On the second page.");
    later.start = model::ParaStart::NextFrame;
    blocks.make_mut(9) = later;
    const ComposedStory story = compose(noted_document(blocks));
    ASSERT_FALSE(story.overset);
    ASSERT_EQ(story.footnote_areas.size(), 2u);
    EXPECT_EQ(story.footnote_areas[0].frame, 0u);
    EXPECT_EQ(story.footnote_areas[1].frame, 1u);
    EXPECT_EQ(story.footnote_areas[1].texts[0], "2\u2002On the second page.");
    for (const auto& area : story.footnote_areas) EXPECT_NEAR(bottom(area.lines.back()), 300.0, 1e-3);
}

// A reference near a frame's foot can go back and forth between frames as its note's space comes and
// goes; wherever it settles, no line of the frame runs into the notes at its foot.
TEST(FootnoteAreas, NoLineRunsIntoTheNotesWhereverTheReferenceFalls) {
    for (std::size_t filler = 360; filler <= 480; filler += 2) {
        model::BlockList blocks;
        blocks.emplace_back(paragraph(words(filler, 7)));
        model::Para note = paragraph(words(4, 3));
        note.runs.push_back(special_run(model::Footnote{"A note\non three\nlines."}));
        blocks.emplace_back(note);
        blocks.emplace_back(paragraph(words(60, 5)));
        const ComposedStory story = compose(noted_document(blocks));
        for (const FootnoteArea& area : story.footnote_areas)
            for (const StoryLine& line : story.lines)
                if (line.chain_frame == area.frame) {
                    EXPECT_LE(bottom(line.line), area.separator.y + 1e-3)
                        << filler << " words before, block " << line.block << " in frame " << area.frame;
                }
    }
}

TEST(FootnoteAreas, AnUnchangedStoryWithFootnotesComesFromTheCache) {
    model::BlockList blocks;
    for (std::size_t i = 0; i < 8; ++i) blocks.emplace_back(paragraph(words(30, i)));
    blocks.make_mut(2) = noted(words(10), "A note.");
    const model::Document doc = noted_document(blocks);
    LayoutContext& context = clean_context();
    const auto chain = [&] { return story_chain_frames(doc, *model::find_story(doc, kStory)); };
    const ComposedStory first = compose_story(context, doc, CompositionJob{}, kStory, std::nullopt, chain());
    const std::uint64_t laid = context.paragraphs_total;
    const ComposedStory again = compose_story(context, doc, CompositionJob{}, kStory, std::nullopt, chain());
    EXPECT_EQ(context.paragraphs_total, laid);
    ASSERT_EQ(again.footnote_areas.size(), 1u);
    ASSERT_EQ(first.footnote_areas.size(), 1u);
    EXPECT_DOUBLE_EQ(again.footnote_areas[0].separator.y, first.footnote_areas[0].separator.y);
    ASSERT_EQ(again.lines.size(), first.lines.size());
    EXPECT_EQ(again.lines.back().line.baseline, first.lines.back().line.baseline);
}

TEST(FootnoteAreas, AStoryWithoutFootnotesIsComposedOnce) {
    model::BlockList blocks;
    for (std::size_t i = 0; i < 6; ++i) blocks.emplace_back(paragraph(words(30, i)));
    const model::Document doc = noted_document(blocks);
    LayoutContext& context = clean_context();
    const ComposedStory story = compose_story(context, doc, CompositionJob{}, kStory, std::nullopt,
                                              story_chain_frames(doc, *model::find_story(doc, kStory)));
    EXPECT_FALSE(story.overset);
    EXPECT_TRUE(story.footnote_areas.empty());
    EXPECT_EQ(context.paragraphs_total, 6u);
}

}  // namespace
}  // namespace layout::compose
