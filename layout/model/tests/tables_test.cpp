#include "layout/model/tables.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "layout/model/text_edit.hpp"

namespace layout::model {
namespace {

using Anchor = std::pair<std::uint64_t, std::uint64_t>;

std::vector<Anchor> anchors(const Table& table) {
    std::vector<Anchor> out;
    for (const Cell& cell : table.cells) out.emplace_back(cell.row, cell.column);
    return out;
}

const Cell* cell_at(const Table& table, std::uint64_t row, std::uint64_t column) {
    for (const Cell& cell : table.cells) {
        if (cell.row == row && cell.column == column) return &cell;
    }
    return nullptr;
}

std::vector<std::string> cell_texts(const Cell& cell) {
    std::vector<std::string> out;
    for (const Para& para : cell.paragraphs) out.push_back(paragraph_text(para));
    return out;
}

void set_text(Table& table, std::uint64_t row, std::uint64_t column, std::string text) {
    for (Cell& cell : table.cells) {
        if (cell.row == row && cell.column == column) cell.paragraphs = {new_paragraph(std::nullopt, text)};
    }
}

TEST(NewTable, ZeroSizesCountAsOneAndHeaderIsLimited) {
    const Table table = new_table(0, 0, 3, 100);
    EXPECT_EQ(table.columns, std::vector<double>{100});
    EXPECT_EQ(table.rows, std::vector<double>{18});
    ASSERT_EQ(table.cells.size(), 1u);
    EXPECT_EQ(table.header_rows, 1u);
    EXPECT_EQ(table.footer_rows, 0u);
    EXPECT_EQ(table.space, 4.0);
    ASSERT_EQ(table.cells[0].paragraphs.size(), 1u);
    EXPECT_EQ(table.cells[0].paragraphs[0], Para{});
}

TEST(NewTable, ListsCellsRowByRow) {
    const Table table = new_table(2, 4, 0, 400);
    EXPECT_EQ(table.columns, std::vector<double>(4, 100));
    EXPECT_EQ(table.rows, std::vector<double>(2, 18));
    EXPECT_EQ(anchors(table),
              (std::vector<Anchor>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}}));
}

TEST(TableInsertRow, GrowsSpansAcrossTheNewRowAndMovesCellsBelow) {
    Table table = new_table(3, 2, 0, 100);
    table.rows = {10, 20, 30};
    merge_cells(table, 0, 0, 2, 1);  // (0,0) spans rows 0 and 1
    table_insert_row(table, 1);
    EXPECT_EQ(cell_at(table, 0, 0)->row_span, 3u);
    EXPECT_EQ(table.rows, (std::vector<double>{10, 10, 20, 30}));
    // Only column 1 gets a new cell in row 1; the old (1,1) and row 2 move down.
    EXPECT_EQ(anchors(table), (std::vector<Anchor>{{0, 0}, {0, 1}, {2, 1}, {3, 0}, {3, 1}, {1, 1}}));
}

TEST(TableInsertRow, HeaderGrowsOnlyForRowsInsertedInsideIt) {
    Table table = new_table(2, 1, 1, 100);
    Table other = table;
    table_insert_row(table, 0);
    EXPECT_EQ(table.header_rows, 2u);
    table_insert_row(other, 1);
    EXPECT_EQ(other.header_rows, 1u);
}

TEST(TableInsertRow, IndexPastTheEndAppendsLikeTheLastRow) {
    Table table = new_table(2, 3, 0, 90);
    table.rows = {18, 25};
    table_insert_row(table, 1000);
    EXPECT_EQ(table.rows, (std::vector<double>{18, 25, 25}));
    for (std::uint64_t j = 0; j < 3; ++j) EXPECT_NE(cell_at(table, 2, j), nullptr);
    EXPECT_EQ(table.cells.size(), 9u);
}

TEST(TableInsertRow, TableWithoutRowsGetsTheFallbackHeight) {
    Table table;
    table.columns = {50, 50};
    table_insert_row(table, 0);
    EXPECT_EQ(table.rows, std::vector<double>{18});
    EXPECT_EQ(anchors(table), (std::vector<Anchor>{{0, 0}, {0, 1}}));
}

TEST(TableInsertColumn, WidensSpansAndCopiesTheWidthToTheLeft) {
    Table table = new_table(2, 2, 1, 100);
    table.columns = {30, 70};
    merge_cells(table, 0, 0, 1, 2);
    table_insert_column(table, 1);
    EXPECT_EQ(table.columns, (std::vector<double>{30, 30, 70}));
    EXPECT_EQ(cell_at(table, 0, 0)->column_span, 3u);
    EXPECT_EQ(anchors(table), (std::vector<Anchor>{{0, 0}, {1, 0}, {1, 2}, {1, 1}}));
    EXPECT_EQ(table.header_rows, 1u);
}

TEST(TableInsertColumn, TableWithoutColumnsGetsTheFallbackWidth) {
    Table table;
    table_insert_column(table, 3);
    EXPECT_EQ(table.columns, std::vector<double>{72});
    EXPECT_TRUE(table.cells.empty());
}

TEST(MergeCells, AnchorTakesTheTextOfTheCellsInsideInListOrder) {
    Table table = new_table(2, 2, 0, 100);
    set_text(table, 0, 0, "a");
    set_text(table, 1, 1, "d");
    set_text(table, 1, 0, "c");
    std::swap(table.cells[2], table.cells[3]);  // list order: (0,0), (0,1), (1,1), (1,0)
    merge_cells(table, 0, 0, 2, 2);
    ASSERT_EQ(table.cells.size(), 1u);
    EXPECT_EQ(table.cells[0].row_span, 2u);
    EXPECT_EQ(table.cells[0].column_span, 2u);
    EXPECT_EQ(cell_texts(table.cells[0]), (std::vector<std::string>{"a", "d", "c"}));
}

TEST(MergeCells, ZeroSizesResetTheAnchorToOnePosition) {
    Table table = new_table(2, 2, 0, 100);
    merge_cells(table, 0, 0, 2, 2);
    table_insert_row(table, 5);
    merge_cells(table, 0, 0, 0, 0);
    EXPECT_EQ(cell_at(table, 0, 0)->row_span, 1u);
    EXPECT_EQ(cell_at(table, 0, 0)->column_span, 1u);
    EXPECT_EQ(table.cells.size(), 3u);
}

TEST(MergeCells, CellsOutsideKeepTheirSpansAndOrder) {
    Table table = new_table(3, 3, 0, 90);
    merge_cells(table, 0, 1, 2, 2);  // reaches into rows 0..1, columns 1..2
    merge_cells(table, 1, 0, 2, 2);  // (0,1) is outside this rectangle although it overlaps it
    EXPECT_EQ(cell_at(table, 0, 1)->row_span, 2u);
    EXPECT_EQ(cell_at(table, 0, 1)->column_span, 2u);
    EXPECT_EQ(cell_at(table, 2, 1), nullptr);
    EXPECT_EQ(anchors(table), (std::vector<Anchor>{{0, 0}, {0, 1}, {1, 0}, {2, 2}}));
}

TEST(MergeCells, WithoutAnAnchorANewCellKeepsTheText) {
    Table table = new_table(2, 2, 0, 100);
    merge_cells(table, 0, 0, 2, 2);
    set_text(table, 0, 0, "kept");
    table.cells[0].row = 0;
    table.cells[0].column = 1;  // nothing anchored at (0,0) any more
    table.cells[0].row_span = 1;
    table.cells[0].column_span = 1;
    merge_cells(table, 0, 0, 1, 2);
    ASSERT_EQ(table.cells.size(), 1u);
    EXPECT_EQ(table.cells[0].column, 0u);
    EXPECT_EQ(table.cells[0].column_span, 2u);
    EXPECT_EQ(cell_texts(table.cells[0]), std::vector<std::string>{"kept"});
}

TEST(MergeCells, EmptyCellsAddNoBlankLines) {
    // Cells made in the window hold one run without text, and cells made here none at all.
    struct Case {
        std::optional<std::string> corner;
        std::optional<std::string> right;
        std::vector<std::string> merged;
    };
    const std::vector<Case> cases = {
        {"a", "", {"a"}}, {"", "b", {"b"}},       {std::nullopt, "b", {"b"}},
        {"", "", {""}},   {"a", "b", {"a", "b"}},
    };
    for (const Case& c : cases) {
        Table table = new_table(1, 2, 0, 100);
        for (std::uint64_t column : {0u, 1u}) {
            const std::optional<std::string>& text = column == 0 ? c.corner : c.right;
            if (!text) continue;
            Para para;
            para.runs.emplace_back().text = *text;
            table.cells[column].paragraphs = {para};
        }
        merge_cells(table, 0, 0, 1, 2);
        ASSERT_EQ(table.cells.size(), 1u);
        EXPECT_EQ(cell_texts(table.cells[0]), c.merged)
            << "corner " << c.corner.value_or("(no run)") << ", right " << c.right.value_or("(no run)");
    }
}

TEST(TextToTable, TrimsTextsAndLeavesMissingPositionsEmpty) {
    const auto table = text_to_table({{"a", " b "}, {"   "}, {"c"}}, 200);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->rows.size(), 2u);
    EXPECT_EQ(table->columns, (std::vector<double>{100, 100}));
    EXPECT_EQ(table->header_rows, 1u);
    EXPECT_EQ(cell_texts(*cell_at(*table, 0, 0)), std::vector<std::string>{"a"});
    EXPECT_EQ(cell_texts(*cell_at(*table, 0, 1)), std::vector<std::string>{"b"});
    EXPECT_EQ(cell_texts(*cell_at(*table, 1, 0)), std::vector<std::string>{"c"});
    EXPECT_TRUE(cell_at(*table, 1, 1)->paragraphs[0].runs.empty());
}

TEST(TextToTable, UnicodeWhiteSpaceIsTrimmed) {
    const auto table = text_to_table({{"\xC2\xA0\xE2\x80\x83x y\xE3\x80\x80"}, {"\xE2\x80\x83", ""}}, 50);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->header_rows, 0u);
    EXPECT_EQ(table->rows.size(), 1u);
    EXPECT_EQ(cell_texts(table->cells[0]), std::vector<std::string>{"x y"});
}

TEST(TextToTable, RefusesBlankInputAndTheLimits) {
    EXPECT_FALSE(text_to_table({{" ", ""}, {}}, 100).has_value());
    EXPECT_FALSE(text_to_table({}, 100).has_value());
    EXPECT_FALSE(text_to_table(std::vector<std::vector<std::string>>(5001, {"x"}), 100).has_value());
    EXPECT_TRUE(text_to_table(std::vector<std::vector<std::string>>(5000, {"x"}), 100).has_value());
    EXPECT_FALSE(text_to_table({std::vector<std::string>(65, "x")}, 100).has_value());
    EXPECT_TRUE(text_to_table({std::vector<std::string>(64, "x")}, 100).has_value());
}

}  // namespace
}  // namespace layout::model
