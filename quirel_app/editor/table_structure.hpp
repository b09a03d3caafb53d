#pragma once

#include <cstdint>
#include <optional>

#include "layout/model/story.hpp"

namespace quirel_app::editor {

// The selected cell's grid position.
struct CellPosition {
    std::uint64_t row = 0;
    std::uint64_t column = 0;
    friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

// A rectangle of grid positions, both corners inside it.
struct CellRange {
    CellPosition first;  // top left
    CellPosition last;   // bottom right
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

// The rectangle two cells span, grown until no cell lies partly inside it, within the table's grid.
CellRange covering_range(const layout::model::Table& table, CellPosition a, CellPosition b);

// The cells in the range become one, holding their texts in reading order.
void table_merge_range(layout::model::Table& table, CellRange range);

// The cell record starting after (or before) the one at `at` in reading order, row by row.
std::optional<CellPosition> next_cell(const layout::model::Table& table, CellPosition at, bool backward);

// The table section's structure buttons, each on the table holding the cell.
using TableOperation = void (*)(layout::model::Table&, CellPosition);

void table_row_above(layout::model::Table& table, CellPosition at);
void table_row_below(layout::model::Table& table, CellPosition at);
void table_column_left(layout::model::Table& table, CellPosition at);
void table_column_right(layout::model::Table& table, CellPosition at);
// Neither deletes the table's only row or column; a merged cell across the line only loses a span.
void table_delete_row(layout::model::Table& table, CellPosition at);
void table_delete_column(layout::model::Table& table, CellPosition at);
void table_join_right(layout::model::Table& table, CellPosition at);
void table_join_below(layout::model::Table& table, CellPosition at);
// The cell keeps its text in its top-left position; every other position gets a new empty cell.
void table_split_cell(layout::model::Table& table, CellPosition at);
void table_even_columns(layout::model::Table& table, CellPosition at);

}  // namespace quirel_app::editor
