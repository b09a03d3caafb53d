#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "layout/compose/document_composition.hpp"
#include "layout/compose/tests/document_fixtures.hpp"
#include "layout/model/tables.hpp"

namespace layout::compose {
namespace {

using testing::page_of;
using testing::text_frame;

constexpr model::Id kStory = 100;
constexpr model::Id kPicture = 9;
constexpr double kRow = 30.0;

struct Setup {
    std::optional<model::Item> picture;
    bool second_frame = false;
    bool first_cell_spans_two_rows = false;
    std::optional<model::Item> second_page_picture = std::nullopt;
    double second_row = kRow;
    std::uint64_t footer_rows = 0;
    std::uint64_t header_rows = 0;
    std::uint64_t spanning_row = 0;  // where the cell spanning two rows begins
    bool third_frame = false;
};

// A paragraph, a table 200 wide of four 30 pt rows and two columns, and a paragraph, in a 300 × 400
// frame (and a second one on the next page when asked), with a picture beside it when given.
model::Document table_document(const Setup& setup) {
    model::Document doc;
    std::vector<model::Item> items{text_frame(1, kStory, {0, 0, 300, 400})};
    if (setup.picture) items.push_back(*setup.picture);
    doc.pages.push_back(page_of(std::move(items)));
    std::vector<model::Id> frames{1};
    if (setup.second_frame) {
        std::vector<model::Item> second{text_frame(2, kStory, {0, 0, 300, 400})};
        if (setup.second_page_picture) second.push_back(*setup.second_page_picture);
        doc.pages.push_back(page_of(std::move(second)));
        frames.push_back(2);
    }
    if (setup.third_frame) {
        doc.pages.push_back(page_of({text_frame(3, kStory, {0, 0, 300, 400})}));
        frames.push_back(3);
    }
    model::Table table = model::new_table(4, 2, 0, 200);
    table.rows.assign(4, kRow);
    table.rows[1] = setup.second_row;
    table.footer_rows = setup.footer_rows;
    table.header_rows = setup.header_rows;
    if (setup.first_cell_spans_two_rows) {
        const std::uint64_t from = setup.spanning_row;
        std::erase_if(table.cells, [&](const model::Cell& c) { return c.row == from + 1 && c.column == 0; });
        for (model::Cell& c : table.cells)
            if (c.row == from && c.column == 0) c.row_span = 2;
    }
    model::BlockList blocks;
    blocks.emplace_back(testing::paragraph(testing::words(20)));
    blocks.emplace_back(std::move(table));
    blocks.emplace_back(testing::paragraph(testing::words(20, 3)));
    testing::add_story(doc, testing::story_of(kStory, std::move(frames), std::move(blocks)));
    return doc;
}

ComposedStory compose(const model::Document& doc) {
    return compose_document(testing::clean_context(), doc, CompositionJob{}).front();
}

using CellPlace = std::tuple<std::uint64_t, std::uint64_t, std::uint64_t, double, double, double, double>;

std::vector<CellPlace> cell_places(const ComposedStory& story) {
    std::vector<CellPlace> out;
    for (const CellLayout& c : story.table_layouts.at(0).cells)
        out.emplace_back(c.row, c.column, c.frame, c.left, c.right, c.top, c.bottom);
    return out;
}

// The top of the table in its frame when nothing wraps it.
double plain_table_top() {
    return compose(table_document({})).table_layouts.at(0).cells.at(0).top;
}

model::Item picture(model::Rect bounds, model::WrapMode mode = model::WrapMode::BoundingBox) {
    model::Item item = testing::wrapped_picture(kPicture, bounds, {});
    item.appearance.wrap->mode = mode;
    return item;
}

// A picture without wrap, or one beside the table, leaves the table where it was.
TEST(TableWrap, APictureThatDoesNotWrapOverTheTableLeavesItInPlace) {
    const double top = plain_table_top();
    const auto plain = compose(table_document({}));
    for (const auto& [name, item] :
         {std::pair{"wrap off", picture({0, top + 10, 100, top + 50}, model::WrapMode::None)},
          std::pair{"beside the table", picture({220, top, 290, top + 4 * kRow})}}) {
        const auto story = compose(table_document({item}));
        EXPECT_EQ(cell_places(story), cell_places(plain)) << name;
        EXPECT_EQ(story.table_layouts.at(0).fragments.size(), 1u) << name;
    }
}

// Rows that would run under a wrapped picture go below it, and the rows above it keep an outline of
// their own; cells spanning rows go down together.
TEST(TableWrap, RowsUnderAWrappedPictureMoveBelowIt) {
    const double top = plain_table_top();
    // Every y below is measured from the table's top when nothing wraps it.
    struct Case {
        const char* name;
        std::pair<double, double> picture;  // top and bottom
        bool spans;
        std::vector<double> row_tops;
        std::vector<std::pair<double, double>> fragments;
    };
    const Case cases[] = {
        {"over the first rows", {10, 50}, false, {50, 80, 110, 140}, {{50, 170}}},
        {"below the second row", {70, 100}, false, {0, 30, 100, 130}, {{0, 60}, {100, 160}}},
        {"over a cell's second row", {40, 70}, true, {70, 100, 130, 160}, {{70, 190}}},
    };
    for (const Case& c : cases) {
        const model::Rect box{0, top + c.picture.first, 100, top + c.picture.second};
        const auto story = compose(table_document({picture(box), false, c.spans}));
        ASSERT_EQ(story.table_layouts.size(), 1u) << c.name;
        const TableLayout& table = story.table_layouts.front();
        for (const CellLayout& cell : table.cells) {
            EXPECT_NEAR(cell.top, top + c.row_tops[cell.row], 0.01) << c.name << " row " << cell.row;
            EXPECT_TRUE(cell.bottom <= box.y0 + 0.01 || cell.top >= box.y1 - 0.01) << c.name;
        }
        ASSERT_EQ(table.fragments.size(), c.fragments.size()) << c.name;
        for (std::size_t f = 0; f < c.fragments.size(); ++f) {
            EXPECT_NEAR(table.fragments[f].y0, top + c.fragments[f].first, 0.01) << c.name;
            EXPECT_NEAR(table.fragments[f].y1, top + c.fragments[f].second, 0.01) << c.name;
        }
        // The paragraph after the table follows its last row.
        for (const StoryLine& line : story.lines) {
            if (line.block != 2) continue;
            EXPECT_GT(line.line.baseline, top + c.row_tops.back() + kRow) << c.name;
        }
        EXPECT_FALSE(story.overset) << c.name;
    }
}

// A row with no room left below the picture goes to the next frame, as a row past a frame's bottom does.
TEST(TableWrap, ARowWithNoRoomBelowThePictureGoesToTheNextFrame) {
    const double top = plain_table_top();
    const auto story = compose(table_document({picture({0, top + 10, 100, 390}), true}));
    ASSERT_EQ(story.table_layouts.size(), 1u);
    const TableLayout& table = story.table_layouts.front();
    for (const CellLayout& cell : table.cells) {
        EXPECT_EQ(cell.frame, 1u);
        EXPECT_NEAR(cell.top, kRow * static_cast<double>(cell.row), 0.01);
    }
    ASSERT_EQ(table.fragments.size(), 1u);
    EXPECT_EQ(table.fragments[0].frame, 1u);
    EXPECT_FALSE(story.overset);
}

// A row that fits below the picture in no frame is placed anyway below the last frame's picture,
// running past its bottom, as a row taller than an empty column is; it is not lost to overset.
TEST(TableWrap, ARowThatFitsBelowThePictureInNoFrameIsPlacedAnyway) {
    const double top = plain_table_top();
    const double picture_bottom = 200.0;
    for (const double second_row : {250.0, 450.0}) {
        struct Setup setup {
            picture({0, top + kRow + 10, 100, 395}), true
        };
        setup.second_page_picture = testing::wrapped_picture(kPicture + 1, {0, 0, 100, picture_bottom}, {});
        setup.second_row = second_row;
        const auto story = compose(table_document(setup));
        std::vector<double> second_row_tops;
        for (const CellLayout& cell : story.table_layouts.at(0).cells) {
            if (cell.row != 1) continue;
            EXPECT_EQ(cell.frame, 1u) << second_row;
            second_row_tops.push_back(cell.top);
        }
        EXPECT_EQ(second_row_tops, std::vector<double>(2, picture_bottom)) << second_row;
    }
}

// A cell spanning two rows that do not both fit in the first frame takes both rows on to the next
// frame, below the picture at its top, rather than leaving the second row under the picture.
TEST(TableWrap, RowsACellSpansMoveOnTogetherBelowThePicture) {
    const double top = plain_table_top();
    const double picture_bottom = 10.0;
    struct Setup setup {
        std::nullopt, true, true
    };
    setup.second_page_picture = testing::wrapped_picture(kPicture + 1, {0, 0, 100, picture_bottom}, {});
    setup.second_row = 400.0 - top - kRow + 5.0;
    const auto story = compose(table_document(setup));
    std::vector<std::tuple<std::uint64_t, std::uint64_t, double>> places;
    for (const CellLayout& cell : story.table_layouts.at(0).cells)
        if (cell.row < 2) places.emplace_back(cell.row, cell.frame, cell.top);
    const std::vector<std::tuple<std::uint64_t, std::uint64_t, double>> expected{
        {0, 1, picture_bottom}, {0, 1, picture_bottom}, {1, 1, picture_bottom + kRow}};
    EXPECT_EQ(places, expected);
}

// Rows a cell spans that no frame holds together, below a repeated header, go one by one as before,
// rather than moving on from frame to frame and leaving the rest of the story overset.
TEST(TableWrap, RowsACellSpansThatNoFrameHoldsGoOneByOne) {
    const double top = plain_table_top();
    struct Setup setup {
        std::nullopt, true, true
    };
    setup.header_rows = 1;
    setup.spanning_row = 1;
    setup.second_row = 400.0 - top - kRow - 3.0;
    const auto story = compose(table_document(setup));
    std::vector<std::pair<std::uint64_t, std::uint64_t>> frames;
    for (const CellLayout& cell : story.table_layouts.at(0).cells) frames.emplace_back(cell.row, cell.frame);
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> expected{
        {0, 0}, {0, 0}, {1, 0}, {1, 0}, {0, 1}, {0, 1}, {2, 1}, {3, 1}, {3, 1}};
    EXPECT_EQ(frames, expected);
    EXPECT_FALSE(story.overset);
}

// A header that a picture at the next frame's top would push down, with no room left for the row
// after it, goes on with that row to the frame after, rather than below the picture past the bottom.
TEST(TableWrap, ARepeatedHeaderSkipsAFrameWhosePictureLeavesNoRoom) {
    const double top = plain_table_top();
    struct Setup setup {
        std::nullopt, true
    };
    setup.header_rows = 1;
    setup.third_frame = true;
    setup.second_page_picture = testing::wrapped_picture(kPicture + 1, {0, 0, 100, 380}, {});
    setup.second_row = 400.0 - top - kRow - 3.0;
    const auto story = compose(table_document(setup));
    std::vector<std::tuple<std::uint64_t, std::uint64_t, double>> places;
    for (const CellLayout& cell : story.table_layouts.at(0).cells)
        if (cell.column == 0) places.emplace_back(cell.row, cell.frame, cell.top);
    const std::vector<std::tuple<std::uint64_t, std::uint64_t, double>> expected{
        {0, 0, top}, {1, 0, top + kRow}, {0, 2, 0.0}, {2, 2, kRow}, {3, 2, 2 * kRow}};
    EXPECT_EQ(places, expected);
    EXPECT_FALSE(story.overset);
}

// A row taller than a frame less its repeated header is placed anyway below the header, running past
// the frame's bottom, as it would be without a header, rather than being lost to overset.
TEST(TableWrap, ARowTallerThanAFrameBelowItsHeaderIsPlacedAnyway) {
    struct Setup setup {
        std::nullopt, true
    };
    setup.header_rows = 1;
    setup.second_row = 380.0;
    const auto story = compose(table_document(setup));
    std::vector<std::tuple<std::uint64_t, std::uint64_t, double>> places;
    for (const CellLayout& cell : story.table_layouts.at(0).cells)
        if (cell.column == 0 && cell.row < 2) places.emplace_back(cell.row, cell.frame, cell.top);
    const std::vector<std::tuple<std::uint64_t, std::uint64_t, double>> expected{
        {0, 0, plain_table_top()}, {0, 1, 0.0}, {1, 1, kRow}};
    EXPECT_EQ(places, expected);
}

// A body row whose footer would run into the picture closes the frame, so the footer stays above
// the picture, in the frame, rather than below the picture past the frame's bottom.
TEST(TableWrap, TheFooterStaysAboveThePictureInItsFrame) {
    const double top = plain_table_top();
    struct Setup setup {
        picture({0, top + 2 * kRow + 10, 100, 395}), true
    };
    setup.footer_rows = 1;
    const auto story = compose(table_document(setup));
    std::vector<std::pair<std::uint64_t, double>> footer_places;
    for (const CellLayout& cell : story.table_layouts.at(0).cells) {
        EXPECT_LE(cell.bottom, 400.01) << "row " << cell.row << " frame " << cell.frame;
        if (cell.row == 3) footer_places.emplace_back(cell.frame, cell.top);
    }
    const std::vector<std::pair<std::uint64_t, double>> expected{
        {0, top + kRow}, {0, top + kRow}, {1, 2 * kRow}, {1, 2 * kRow}};
    EXPECT_EQ(footer_places, expected);
    EXPECT_FALSE(story.overset);
}

}  // namespace
}  // namespace layout::compose
