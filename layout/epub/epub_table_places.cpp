#include "layout/epub/epub_table_places.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace layout::epub {

using namespace layout::model;

namespace {

// A span of 0 covers one place, as the markup writes it.
std::uint64_t width_of(const Cell& cell) {
    return std::max<std::uint64_t>(cell.column_span, 1);
}
std::uint64_t depth_of(const Cell& cell) {
    return std::max<std::uint64_t>(cell.row_span, 1);
}

}  // namespace

std::vector<RowPlaces> table_places(const Table& table) {
    std::vector<const Cell*> cells;
    for (const Cell& cell : table.cells)
        if (cell.row < table.rows.size()) cells.push_back(&cell);
    std::ranges::stable_sort(cells, [](const Cell* a, const Cell* b) {
        return std::pair(a->row, a->column) < std::pair(b->row, b->column);
    });
    std::vector<const Cell*> reaching_down;  // cells of the rows above that span rows
    std::vector<RowPlaces> out(table.rows.size());
    auto next = cells.begin();
    for (std::uint64_t r = 0; r < table.rows.size(); ++r) {
        // The row's cells and those reaching into it from above, with the latter taking no place.
        std::vector<std::pair<const Cell*, bool>> row;
        for (const Cell* above : reaching_down)
            if (r - above->row < depth_of(*above)) row.emplace_back(above, false);
        for (; next != cells.end() && (*next)->row == r; ++next) {
            row.emplace_back(*next, true);
            if (depth_of(**next) > 1) reaching_down.push_back(*next);
        }
        std::ranges::stable_sort(row, {}, [](const auto& entry) { return entry.first->column; });
        std::uint64_t next_column = 0;
        for (const auto& [cell, starts_here] : row) {
            if (starts_here)
                for (; next_column < cell->column; ++next_column) out[r].push_back(nullptr);
            next_column = std::max(next_column, cell->column + width_of(*cell));
            if (starts_here) out[r].push_back(cell);
        }
    }
    return out;
}

std::optional<RowGroups> row_groups(const Table& table) {
    const std::uint64_t rows = table.rows.size();
    const std::uint64_t head = std::min<std::uint64_t>(table.header_rows, rows);
    const std::uint64_t foot = std::min<std::uint64_t>(table.footer_rows, rows - head);
    if (head == 0 && foot == 0) return std::nullopt;
    const RowGroups groups{head, rows - foot};
    for (const Cell& cell : table.cells) {
        if (cell.row >= rows) continue;
        const std::uint64_t last = cell.row + depth_of(cell) - 1;
        for (const std::uint64_t edge : {groups.head, groups.body_end})
            if (cell.row < edge && last >= edge) return std::nullopt;
    }
    return groups;
}

}  // namespace layout::epub
