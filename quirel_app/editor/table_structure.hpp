#pragma once

#include <cstdint>

#include "layout/model/story.hpp"

namespace quirel_app::editor {

// The selected cell's grid position.
struct CellPosition {
    std::uint64_t row = 0;
    std::uint64_t column = 0;
    friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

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
