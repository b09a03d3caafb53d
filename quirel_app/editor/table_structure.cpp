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

std::uint64_t span_of(std::uint64_t span) {
    return span == 0 ? 1 : span;
}

}  // namespace

CellRange covering_range(const Table& table, CellPosition a, CellPosition b) {
    const std::uint64_t rows = std::max<std::uint64_t>(table.rows.size(), 1);
    const std::uint64_t columns = std::max<std::uint64_t>(table.columns.size(), 1);
    CellRange range{
        {std::min({a.row, b.row, rows - 1}), std::min({a.column, b.column, columns - 1})},
        {std::min(std::max(a.row, b.row), rows - 1), std::min(std::max(a.column, b.column), columns - 1)}};
    // A spanned cell reaching over the edge widens the range, which may take in another one: repeat.
    for (bool grown = true; grown;) {
        grown = false;
        for (const Cell& cell : table.cells) {
            const std::uint64_t last_row = std::min(cell.row + span_of(cell.row_span) - 1, rows - 1);
            const std::uint64_t last_column =
                std::min(cell.column + span_of(cell.column_span) - 1, columns - 1);
            const bool overlaps = cell.row <= range.last.row && last_row >= range.first.row &&
                                  cell.column <= range.last.column && last_column >= range.first.column;
            if (!overlaps) continue;
            const CellRange before = range;
            range.first.row = std::min(range.first.row, cell.row);
            range.first.column = std::min(range.first.column, cell.column);
            range.last.row = std::max(range.last.row, last_row);
            range.last.column = std::max(range.last.column, last_column);
            grown = grown || range != before;
        }
    }
    return range;
}

void table_merge_range(Table& table, CellRange range) {
    if (range.first == range.last) return;
    std::ranges::stable_sort(table.cells, {}, [](const Cell& c) { return std::pair(c.row, c.column); });
    layout::model::merge_cells(table, range.first.row, range.first.column,
                               range.last.row - range.first.row + 1,
                               range.last.column - range.first.column + 1);
}

std::optional<CellPosition> next_cell(const Table& table, CellPosition at, bool backward) {
    std::optional<CellPosition> best;
    const auto key = [](CellPosition p) { return std::pair(p.row, p.column); };
    for (const Cell& cell : table.cells) {
        const CellPosition p{cell.row, cell.column};
        if (p.row >= table.rows.size() || p.column >= table.columns.size()) continue;
        const bool beyond = backward ? key(p) < key(at) : key(at) < key(p);
        if (!beyond) continue;
        if (!best || (backward ? key(*best) < key(p) : key(p) < key(*best))) best = p;
    }
    return best;
}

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
