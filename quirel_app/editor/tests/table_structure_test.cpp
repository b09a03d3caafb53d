#include <gtest/gtest.h>

#include "layout/model/tables.hpp"
#include "quirel_app/editor/table_cell_edit.hpp"
#include "quirel_app/editor/table_structure.hpp"
#include "quirel_app/editor/text/tests/text_fixture.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::testing {
namespace {

namespace model = layout::model;

const model::Cell* cell_at(const model::Table& table, std::uint64_t row, std::uint64_t column) {
    for (const model::Cell& cell : table.cells)
        if (cell.row == row && cell.column == column) return &cell;
    return nullptr;
}

TEST(TableStructure, DeletesKeepTheOnlyLineAndShortenMergedCells) {
    model::Table single = model::new_table(1, 1, 0, 100);
    const model::Table before = single;
    table_delete_row(single, {0, 0});
    table_delete_column(single, {0, 0});
    EXPECT_EQ(single, before);

    // Three rows, one header row; the cell at (0, 0) spans rows 0 and 1.
    model::Table table = model::new_table(3, 2, 1, 100);
    model::merge_cells(table, 0, 0, 2, 1);
    table_delete_row(table, {0, 1});
    EXPECT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.header_rows, 0u);
    const model::Cell* merged = cell_at(table, 0, 0);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->row_span, 1u);
    ASSERT_NE(cell_at(table, 1, 1), nullptr);

    table_delete_column(table, {0, 0});
    EXPECT_EQ(table.columns.size(), 1u);
    EXPECT_EQ(table.cells.size(), 2u);
    EXPECT_EQ(cell_at(table, 0, 0)->column, 0u);
}

TEST(TableStructure, JoinsSplitAndEvenWidths) {
    model::Table table = model::new_table(2, 3, 0, 180);
    const model::Table before = table;
    table_join_right(table, {0, 2});
    EXPECT_EQ(table, before);
    table_join_right(table, {0, 0});
    table_join_right(table, {0, 0});
    table_join_below(table, {0, 0});
    ASSERT_EQ(table.cells.size(), 1u);
    EXPECT_EQ(table.cells[0].row_span, 2u);
    EXPECT_EQ(table.cells[0].column_span, 3u);

    table.cells[0].paragraphs = {paragraph("kept")};
    table_split_cell(table, {0, 0});
    ASSERT_EQ(table.cells.size(), 6u);
    EXPECT_EQ(table.cells[0].paragraphs[0].runs[0].text, "kept");
    for (std::size_t i = 1; i < 6; ++i) {
        EXPECT_EQ(table.cells[i].row, i / 3) << i;
        EXPECT_EQ(table.cells[i].column, i % 3) << i;
        EXPECT_TRUE(table.cells[i].paragraphs[0].runs.empty()) << i;
    }

    table.columns = {100, 50, 30};
    table_even_columns(table, {0, 0});
    EXPECT_EQ(table.columns, (std::vector<double>{60, 60, 60}));
}

using TableButtons = TextFixture;

TEST_F(TableButtons, HeadingRowsAreRoundedBoundedAndAtMostTheRowCount) {
    const std::pair<double, std::uint64_t> fields[] = {{2.5, 3}, {-1, 0}, {25, 20}, {9, 9}};
    for (const auto& [typed, rows] : fields) EXPECT_EQ(header_rows_from_field(typed), rows) << typed;

    open_story({model::new_table(6, 2, 0, 100), paragraph("after")});
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        apply_header_rows(e, kStory, 0, header_rows_from_field(9), w, cx);
    });
    EXPECT_EQ(std::get<model::Table>(story().blocks[0]).header_rows, 6u);
    EXPECT_EQ(tab().history().steps.back().label, doc::UndoLabel(&texts::UndoTexts::undo_table));

    // A block that is not a table, or a cell that is not there, adds no step.
    const std::size_t before = steps();
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        on_table_button(e, {kStory, 1, {0, 0}}, table_row_below, w, cx);
        edit_table_cell(e, {kStory, 0, {9, 9}}, w, cx, [](model::Cell& cell) { cell.row_span = 4; });
    });
    EXPECT_EQ(steps(), before);
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        on_table_button(e, {kStory, 0, {0, 0}}, table_row_below, w, cx);
    });
    EXPECT_EQ(std::get<model::Table>(story().blocks[0]).rows.size(), 7u);
}

}  // namespace
}  // namespace quirel_app::editor::testing
