#include <gtest/gtest.h>

#include "layout/compose/autoflow.hpp"
#include "layout/compose/document_composition.hpp"
#include "layout/compose/tests/document_fixtures.hpp"

namespace layout::compose {
namespace {

using namespace testing;
using model::ModelError;

constexpr model::Id kStory = 90;

// Small facing pages (300 by 300 pt, inside margin 20, outside 40) with one frame on the first page.
model::Document flow_document(std::size_t paragraphs, model::Rect first_frame = {20, 20, 260, 280}) {
    model::Document doc;
    doc.setup.width = 300;
    doc.setup.height = 300;
    doc.setup.facing = true;
    doc.setup.margins = {20, 20, 20, 40};
    doc.setup.columns = 2;
    doc.next_id = 1000;
    doc.pages.push_back(page_of({text_frame(1, kStory, first_frame)}));
    model::BlockList blocks;
    for (std::size_t i = 0; i < paragraphs; ++i) blocks.emplace_back(paragraph(words(30, i)));
    add_story(doc, story_of(kStory, {1}, std::move(blocks)));
    return doc;
}

const ComposedStory* composed(const std::vector<ComposedStory>& stories) {
    for (const auto& story : stories)
        if (story.story_id == kStory && !story.template_page) return &story;
    return nullptr;
}

TEST(Autoflow, EstimateFollowsTheDensityReachedWithinTheLimits) {
    struct Case {
        std::uint64_t blocks, placed, frames, added, pages, expected;
    };
    const Case cases[] = {
        {100, 10, 1, 0, 1, 10},     // ceiling(91 / 10)
        {5, 0, 1, 0, 1, 6},         // nothing placed yet
        {10, 10, 4, 0, 4, 1},       // all placed, still overset: at least one
        {1000, 1, 1, 0, 1, 500},    // the call's budget
        {1000, 1, 1, 490, 1, 10},   // what is left of it
        {1000, 1, 1, 0, 9995, 5},   // the document's limit
        {1000, 1, 1, 0, 10000, 0},  // nothing more
    };
    for (const Case& c : cases)
        EXPECT_EQ(autoflow_page_estimate(c.blocks, c.placed, c.frames, c.added, c.pages), c.expected)
            << c.blocks << " " << c.placed << " " << c.frames << " " << c.added << " " << c.pages;
}

TEST(Autoflow, AStoryThatFitsAddsNothing) {
    model::Document doc = flow_document(2);
    const model::Document before = doc;
    EXPECT_EQ(autoflow(doc, kStory, clean_context(), CompositionJob{}), 0u);
    EXPECT_EQ(doc, before);
}

TEST(Autoflow, PagesAreAddedUntilTheStoryFitsWithFramesInsideTheMargins) {
    model::Document doc = flow_document(40);
    const auto added = autoflow(doc, kStory, clean_context(), CompositionJob{});
    ASSERT_TRUE(added.has_value());
    ASSERT_GT(*added, 1u);
    ASSERT_EQ(doc.pages.size(), 1 + *added);

    const model::Story& story = *model::find_story(doc, kStory);
    ASSERT_EQ(story.frames.size(), doc.pages.size());
    for (std::size_t p = 1; p < doc.pages.size(); ++p) {
        const auto& items = *doc.pages[p].items;
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].id, story.frames[p]);
        const auto* text = model::as_text_frame(items[0]);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->story, kStory);
        EXPECT_EQ(text->columns, 2u);
        // Odd pages are left-hand pages: the outside margin is on their left.
        const model::Rect expected =
            p % 2 == 1 ? model::Rect{40, 20, 280, 280} : model::Rect{20, 20, 260, 280};
        EXPECT_EQ(items[0].bounds, expected) << "page " << p;
    }

    const auto stories = compose_document(clean_context(), doc, CompositionJob{});
    const ComposedStory* result = composed(stories);
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->overset);
    // No empty page is left at the end.
    const std::uint64_t last = result->frames.size() - 1;
    EXPECT_TRUE(std::any_of(result->lines.begin(), result->lines.end(),
                            [&](const StoryLine& l) { return l.chain_frame == last; }));
}

TEST(Autoflow, WithAFrameOnEveryPageTheStoryGoesOnInTheNewPagesFrames) {
    model::Document doc = flow_document(40);
    doc.setup.primary_text_frame = true;
    doc.pages.make_mut(0).items.make_mut()[0].extra.insert("primary", base::json::Value(true));
    const auto added = autoflow(doc, kStory, clean_context(), CompositionJob{});
    ASSERT_TRUE(added.has_value());
    ASSERT_GT(*added, 1u);
    ASSERT_EQ(doc.pages.size(), 1 + *added);
    const model::Story& story = *model::find_story(doc, kStory);
    ASSERT_EQ(story.frames.size(), doc.pages.size()) << "one frame a page, none laid over another";
    for (std::size_t p = 1; p < doc.pages.size(); ++p) {
        const auto& items = *doc.pages[p].items;
        ASSERT_EQ(items.size(), 1u) << "page " << p;
        EXPECT_EQ(items[0].id, story.frames[p]) << "the thread runs page by page";
        EXPECT_TRUE(items[0].extra.contains("primary"));
    }
    const auto stories = compose_document(clean_context(), doc, CompositionJob{});
    ASSERT_NE(composed(stories), nullptr);
    EXPECT_FALSE(composed(stories)->overset);
}

TEST(Autoflow, PagesAddedBeyondTheNeedAreRemovedAgain) {
    // Nothing fits the first frame: the first estimate adds six pages for five blocks, one is needed.
    model::Document doc = flow_document(5, {20, 20, 260, 21});
    for (auto& block : model::find_story_mut(doc, kStory)->blocks.make_mut_all()) block = paragraph(words(3));
    EXPECT_EQ(autoflow(doc, kStory, clean_context(), CompositionJob{}), 1u);
    EXPECT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(model::find_story(doc, kStory)->frames.size(), 2u);
}

TEST(Autoflow, OneCallAddsAtMost500Pages) {
    // New frames have no height, so the story never fits.
    model::Document doc = flow_document(3, {20, 20, 260, 40});
    doc.setup.margins = {150, 150, 20, 40};
    EXPECT_EQ(autoflow(doc, kStory, clean_context(), CompositionJob{}), 500u);
    EXPECT_EQ(doc.pages.size(), 501u);
}

TEST(Autoflow, TheDocumentNeverGrowsPast10000Pages) {
    model::Document doc = flow_document(3, {20, 20, 260, 40});
    doc.setup.margins = {150, 150, 20, 40};
    doc.pages.resize(9995);
    EXPECT_EQ(autoflow(doc, kStory, clean_context(), CompositionJob{}),
              std::unexpected(ModelError::PageLimit));
    EXPECT_EQ(doc.pages.size(), 10000u);
    EXPECT_EQ(autoflow(doc, kStory, clean_context(), CompositionJob{}),
              std::unexpected(ModelError::PageLimit));
    EXPECT_EQ(doc.pages.size(), 10000u);
}

TEST(Autoflow, RefusesStoriesThatCannotTakeNewPageFrames) {
    {
        // The story's last frame is on a page template.
        model::Document doc = flow_document(40);
        model::Master master;
        master.id = 900;
        master.right.items =
            model::ItemList(std::vector<model::Item>{text_frame(901, kStory, {0, 0, 10, 10})});
        doc.masters.push_back(master);
        model::find_story_mut(doc, kStory)->frames.push_back(901);
        EXPECT_EQ(autoflow(doc, kStory, clean_context(), CompositionJob{}),
                  std::unexpected(ModelError::TemplateTextAddsPages));
        EXPECT_EQ(doc.pages.size(), 1u);
    }
    {
        // Text on a path cannot flow on: the pages and the first new frame stay.
        model::Document doc = flow_document(40);
        model::Item& frame = doc.pages.make_mut(0).items.make_mut()[0];
        frame.frame_shape = model::Path{{geometry::MoveTo{{0, 50}}, geometry::LineTo{{100, 50}}}};
        std::get<model::TextFrame>(frame.kind).path = model::PathText{};
        EXPECT_EQ(autoflow(doc, kStory, clean_context(), CompositionJob{}),
                  std::unexpected(ModelError::PathTextFlow));
        ASSERT_GT(doc.pages.size(), 1u);
        EXPECT_EQ(doc.pages[1].items->size(), 1u);
        EXPECT_EQ(model::find_story(doc, kStory)->frames.size(), 1u);
    }
}

}  // namespace
}  // namespace layout::compose
