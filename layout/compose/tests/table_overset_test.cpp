#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "layout/compose/document_composition.hpp"
#include "layout/compose/tests/document_fixtures.hpp"
#include "layout/model/tables.hpp"
#include "layout/model/text_edit.hpp"

namespace layout::compose {
namespace {

using testing::page_of;
using testing::text_frame;

constexpr model::Id kStory = 100;

ComposedStory compose(const model::Document& doc) {
    return compose_document(testing::clean_context(), doc, CompositionJob{}).front();
}

// What the Table tool makes: a frame 360 pt high holding 30 rows of 18 pt and an empty paragraph.
model::Document table_frame_document(bool auto_height) {
    model::Document doc;
    model::Item frame = text_frame(1, kStory, {0, 0, 300, 360});
    std::get<model::TextFrame>(frame.kind).auto_height = auto_height;
    doc.pages.push_back(page_of({frame}));
    model::BlockList blocks;
    blocks.emplace_back(model::new_table(30, 3, 1, 298));
    blocks.emplace_back(model::new_paragraph("body", ""));
    testing::add_story(doc, testing::story_of(kStory, {1}, std::move(blocks)));
    return doc;
}

double lowest_cell_bottom(const ComposedStory& story) {
    double bottom = 0.0;
    for (const TableLayout& table : story.table_layouts)
        for (const CellLayout& cell : table.cells) bottom = std::max(bottom, cell.bottom);
    return bottom;
}

std::size_t rows_placed(const ComposedStory& story) {
    std::size_t rows = 0;
    for (const TableLayout& table : story.table_layouts)
        for (const CellLayout& cell : table.cells)
            if (cell.column == 0) ++rows;
    return rows;
}

// A fixed frame keeps the rows that fit and reports the rest overset; one that grows takes them all
// and reaches down to the last row, so it is drawn around them.
TEST(TableOverset, RowsPastAFixedFrameAreOversetAndAGrowingFrameTakesThem) {
    {
        const ComposedStory story = compose(table_frame_document(false));
        EXPECT_TRUE(story.overset);
        EXPECT_LE(lowest_cell_bottom(story), 360.01);
        EXPECT_GT(rows_placed(story), 15u);
        EXPECT_LT(rows_placed(story), 30u);
    }
    {
        const ComposedStory story = compose(table_frame_document(true));
        EXPECT_FALSE(story.overset);
        EXPECT_EQ(rows_placed(story), 30u);
        ASSERT_EQ(story.frames.size(), 1u);
        EXPECT_GE(story.frames[0].content_bottom, lowest_cell_bottom(story) - 0.01);
        EXPECT_GT(lowest_cell_bottom(story), 360.0);
    }
}

// The user drags a grown frame's edge: each height on the way is composed, then the step's document,
// unchanged, once more. The flow then goes on only after the table, from where the table left it.
TEST(TableOverset, AGrownFrameSizedByTheUserStaysOversetWhenComposedAgain) {
    LayoutContext& context = testing::clean_context();
    model::Document doc = table_frame_document(true);
    ASSERT_FALSE(compose_document(context, doc, CompositionJob{}).front().overset);
    for (const double bottom : {364.0, 368.0, 372.0, 372.0}) {
        model::Item& frame = doc.pages.make_mut(0).items.make_mut()[0];
        std::get<model::TextFrame>(frame.kind).auto_height = false;
        frame.bounds.y1 = bottom;
        const std::vector<ComposedStory> stories = compose_document(context, doc, CompositionJob{});
        ASSERT_EQ(stories.size(), 1u);
        EXPECT_TRUE(stories[0].overset) << bottom;
        ASSERT_FALSE(stories[0].frames.empty());
        EXPECT_TRUE(stories[0].frames.back().overset) << bottom;
        EXPECT_LE(lowest_cell_bottom(stories[0]), bottom + 0.01);
    }
}

}  // namespace
}  // namespace layout::compose
