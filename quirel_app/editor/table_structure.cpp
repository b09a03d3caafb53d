#include "quirel_app/editor/table_structure.hpp"

#include <algorithm>
#include <numeric>

#include "layout/model/tables.hpp"

namespace quirel_app::editor {
namespace {

using layout::model::Cell;
using layout::model::Table;

Cell* cell_at(Table& table, CellPosition at) {
    auto it = std::ranges::find_if(
        table.cells, [&](const Cell& cell) { return cell.row == at.row && cell.column == at.column; });
    return it == table.cells.end() ? nullptr : &*it;
}

// Removes grid line `index` of a dimension: cells only in it go, later cells move back, spans over it shrink.
template <typename Start, typename Span>
void delete_line(Table& table, std::vector<double>& lines, std::uint64_t index, Start start, Span span) {
    if (index >= lines.size() || lines.size() == 1) return;
    std::erase_if(table.cells, [&](Cell& cell) { return start(cell) == index && span(cell) == 1; });
    for (Cell& cell : table.cells) {
        if (index < start(cell))
            --start(cell);
        else if (index < start(cell) + span(cell))
            --span(cell);
    }
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace

void table_row_above(Table& table, CellPosition at) {
    layout::model::table_insert_row(table, at.row);
}

void table_row_below(Table& table, CellPosition at) {
    layout::model::table_insert_row(table, at.row + 1);
}

void table_column_left(Table& table, CellPosition at) {
    layout::model::table_insert_column(table, at.column);
}

void table_column_right(Table& table, CellPosition at) {
    layout::model::table_insert_column(table, at.column + 1);
}

void table_delete_row(Table& table, CellPosition at) {
    if (at.row >= table.rows.size() || table.rows.size() == 1) return;
    delete_line(
        table, table.rows, at.row, [](Cell& c) -> std::uint64_t& { return c.row; },
        [](Cell& c) -> std::uint64_t& { return c.row_span; });
    if (at.row < table.header_rows) --table.header_rows;
}

void table_delete_column(Table& table, CellPosition at) {
    delete_line(
        table, table.columns, at.column, [](Cell& c) -> std::uint64_t& { return c.column; },
        [](Cell& c) -> std::uint64_t& { return c.column_span; });
}

void table_join_right(Table& table, CellPosition at) {
    const Cell* cell = cell_at(table, at);
    const std::uint64_t rows = cell ? cell->row_span : 1;
    const std::uint64_t columns = cell ? cell->column_span : 1;
    if (at.column + columns < table.columns.size())
        layout::model::merge_cells(table, at.row, at.column, rows, columns + 1);
}

void table_join_below(Table& table, CellPosition at) {
    const Cell* cell = cell_at(table, at);
    const std::uint64_t rows = cell ? cell->row_span : 1;
    const std::uint64_t columns = cell ? cell->column_span : 1;
    if (at.row + rows < table.rows.size())
        layout::model::merge_cells(table, at.row, at.column, rows + 1, columns);
}

void table_split_cell(Table& table, CellPosition at) {
    Cell* cell = cell_at(table, at);
    if (!cell) return;
    const std::uint64_t rows = cell->row_span;
    const std::uint64_t columns = cell->column_span;
    cell->row_span = 1;
    cell->column_span = 1;
    for (std::uint64_t i = at.row; i < at.row + rows; ++i)
        for (std::uint64_t j = at.column; j < at.column + columns; ++j)
            if (i != at.row || j != at.column) table.cells.push_back(layout::model::new_cell(i, j));
}

void table_even_columns(Table& table, CellPosition) {
    if (table.columns.empty()) return;
    const double mean = std::accumulate(table.columns.begin(), table.columns.end(), 0.0) /
                        static_cast<double>(table.columns.size());
    std::ranges::fill(table.columns, mean);
}

}  // namespace quirel_app::editor
