#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "layout/compose/compose_story.hpp"
#include "layout/compose/tests/document_fixtures.hpp"

namespace layout::compose {
namespace {

using namespace testing;

constexpr model::Id kStory = 70;

// A straight path 400 pt long whose text starts at a tenth of it (40 pt).
model::Document path_document(model::BlockList blocks) {
    model::Document doc;
    model::Item frame = text_frame(7, kStory, {0, 0, 400, 0});
    frame.frame_shape = model::Path{{geometry::MoveTo{{0, 50}}, geometry::LineTo{{400, 50}}}};
    std::get<model::TextFrame>(frame.kind).path = model::PathText{0.1, false, 0.0};
    model::Item second = text_frame(8, kStory, {0, 100, 400, 200});
    doc.pages.push_back(page_of({frame, second}));
    add_story(doc, story_of(kStory, {7, 8}, std::move(blocks)));
    return doc;
}

ComposedStory compose(const model::Document& doc) {
    return compose_story(clean_context(), doc, CompositionJob{}, kStory, std::nullopt,
                         story_chain_frames(doc, *model::find_story(doc, kStory)));
}

double left_edge(const StoryLine& line) {
    const auto clusters = text_engine::line_clusters(line.line);
    double left = clusters.front().x0;
    for (const auto& c : clusters) left = std::min<double>(left, c.x0);
    return left;
}

TEST(PathText, CentredTextStartsHalfTheFreeLengthIntoThePath) {
    model::Para para = paragraph("quiet river");
    para.props->align = model::Align::center();
    const ComposedStory story = compose(path_document({para}));
    ASSERT_EQ(story.lines.size(), 1u);
    ASSERT_EQ(story.frames.size(), 1u);
    const StoryLine& line = story.lines[0];
    const double width = line.line.width;
    EXPECT_GT(width, 10.0);
    EXPECT_NEAR(line.line.x, 40.0 + (400.0 - 40.0 - width) / 2.0, 1e-3);
    EXPECT_NEAR(left_edge(line), line.line.x, 1e-3);
    EXPECT_EQ(line.chain_frame, 0u);
    EXPECT_EQ(line.line.frame, 0u);
    EXPECT_FALSE(story.overset);
    EXPECT_FALSE(story.frames[0].overset);
    ASSERT_EQ(story.placements.size(), 1u);
    EXPECT_EQ(story.placements[0].placed, 1u);
    // The path runs along y = 50 to the right; the placement lies at the line's top above it.
    EXPECT_NEAR(story.placements[0].y, 50.0 + line.line.baseline - line.line.ascent, 1e-3);
}

TEST(PathText, ParagraphsFollowEachOtherSpacedByHalfTheNextFirstRunSize) {
    model::Para empty = paragraph("");
    empty.runs.clear();
    const ComposedStory story = compose(path_document(
        {paragraph("quiet"), paragraph("river", 16.0f), model::Table{}, empty, paragraph("stone\nlantern")}));
    ASSERT_EQ(story.placements.size(), 5u);
    ASSERT_EQ(story.texts.size(), 5u);
    EXPECT_EQ(*story.texts[2], "");
    EXPECT_EQ(story.placements[2].placed, 0u);
    EXPECT_EQ(*story.texts[4], "stone\u2002lantern");
    std::vector<const StoryLine*> by_block(5, nullptr);
    for (const auto& line : story.lines) by_block[line.block] = &line;
    ASSERT_TRUE(by_block[0] && by_block[1] && by_block[4]);
    EXPECT_NEAR(by_block[0]->line.x, 40.0, 1e-3);
    const auto end = [](const StoryLine* l) { return double(l->line.x) + l->line.width; };
    EXPECT_NEAR(by_block[1]->line.x, end(by_block[0]) + 8.0, 1e-3);
    if (by_block[3] != nullptr) {
        EXPECT_NEAR(by_block[3]->line.x, end(by_block[1]) + 6.0, 1e-3);
        EXPECT_NEAR(by_block[4]->line.x, end(by_block[3]) + 5.0, 1e-3);
    } else {
        EXPECT_NEAR(by_block[4]->line.x, end(by_block[1]) + 5.0, 1e-3);
    }
    EXPECT_TRUE(story.table_layouts.empty());
}

TEST(PathText, TextPastThePathEndIsOversetAndFootnotesAreNotListed) {
    model::Para para = paragraph(words(40));
    para.runs.push_back(special_run(model::Footnote{"a note"}));
    const ComposedStory story = compose(path_document({para}));
    ASSERT_EQ(story.lines.size(), 1u);
    EXPECT_TRUE(story.overset);
    ASSERT_EQ(story.frames.size(), 1u);
    EXPECT_TRUE(story.frames[0].overset);
    EXPECT_EQ(story.frames[0].item_id, 7u);
    EXPECT_TRUE(story.texts[0]->ends_with("1"));
    EXPECT_TRUE(story.footnote_refs.empty());
    EXPECT_TRUE(story.footnote_areas.empty());
    EXPECT_TRUE(story.inline_objects.empty());
}

}  // namespace
}  // namespace layout::compose
