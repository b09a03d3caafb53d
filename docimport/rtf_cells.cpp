#include "docimport/rtf_cells.hpp"

#include <algorithm>
#include <cstdint>
#include <map>

namespace docimport {

std::vector<ImportCell> merge_rtf_row_cells(RtfBlocks& blocks, std::vector<ImportCell> cells) {
    const bool defined = blocks.cell_merges.size() == cells.size();
    std::vector<ImportCell> out;
    RtfBlocks::RowEdges edges;
    edges.left = blocks.row_start.edge();
    std::map<std::int32_t, CellPlace> merges_down;
    const std::size_t row = blocks.pending_table->rows.size();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const RtfBlocks::CellMerge merge =
            i < blocks.cell_merges.size() ? blocks.cell_merges[i] : RtfBlocks::CellMerge{};
        // The position stands in for the edge where the row has no definitions for its cells.
        const std::int32_t edge = defined ? blocks.cell_edges[i] : static_cast<std::int32_t>(i);
        edges.all.push_back(edge);
        if (defined) cells[i].shading = blocks.cell_shadings[i];
        if (merge.next && !merge.first && !out.empty() && out.back().colspan < UINT16_MAX) {
            ImportCell& before = out.back();
            ++before.colspan;
            for (ImportBlock& block : cells[i].blocks) before.blocks.push_back(std::move(block));
            edges.cells.back() = edge;
            continue;
        }
        if (merge.top) {
            merges_down[edge] = CellPlace{row, out.size()};
        } else if (merge.below) {
            if (const auto above = blocks.merges_down.find(edge); above != blocks.merges_down.end()) {
                grow_row_span(blocks.pending_table->rows, above->second);
                merges_down[edge] = above->second;
            }
        }
        out.push_back(std::move(cells[i]));
        edges.cells.push_back(edge);
    }
    blocks.merges_down = std::move(merges_down);
    if (!defined) blocks.edges_known = false;
    blocks.row_edges.push_back(std::move(edges));
    return out;
}

std::vector<float> widths_between(std::int64_t left, std::span<const std::int32_t> edges) {
    std::vector<float> widths;
    widths.reserve(edges.size());
    std::int64_t previous = left;
    for (const std::int32_t edge : edges) {
        const std::int64_t width = static_cast<std::int64_t>(edge) - previous;
        widths.push_back(width < 2 ? 1.0f : static_cast<float>(width));
        previous = edge;
    }
    return widths;
}

void fit_rtf_table_grid(RtfBlocks& blocks) {
    ImportTable& table = *blocks.pending_table;
    if (!blocks.edges_known || blocks.row_edges.size() != table.rows.size()) return;
    std::int32_t table_left = INT32_MAX;
    for (const RtfBlocks::RowEdges& row : blocks.row_edges) table_left = std::min(table_left, row.left);
    std::vector<std::int32_t> grid;
    for (const RtfBlocks::RowEdges& row : blocks.row_edges) {
        if (!std::is_sorted(row.all.begin(), row.all.end())) return;
        if (!row.all.empty() && row.left >= row.all.front()) return;
        grid.insert(grid.end(), row.all.begin(), row.all.end());
        // A row that starts right of the table's edge leaves the columns before it empty.
        if (row.left > table_left) grid.push_back(row.left);
    }
    std::sort(grid.begin(), grid.end());
    grid.erase(std::unique(grid.begin(), grid.end()), grid.end());
    bool widened = false;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        std::vector<ImportCell>& cells = table.rows[r].cells;
        const std::vector<std::int32_t>& ends = blocks.row_edges[r].cells;
        const auto start = std::upper_bound(grid.begin(), grid.end(), blocks.row_edges[r].left);
        auto from = start;
        for (std::size_t i = 0; i < cells.size() && i < ends.size(); ++i) {
            const auto to = std::upper_bound(from, grid.end(), ends[i]);
            const auto columns = static_cast<std::uint64_t>(std::max<std::ptrdiff_t>(to - from, 1));
            const auto colspan = static_cast<std::uint16_t>(std::min<std::uint64_t>(columns, UINT16_MAX));
            widened = widened || colspan != cells[i].colspan;
            cells[i].colspan = colspan;
            from = to;
        }
        if (const auto gap = start - grid.begin(); gap > 0) {
            ImportCell empty;
            empty.colspan = static_cast<std::uint16_t>(std::min<std::ptrdiff_t>(gap, UINT16_MAX));
            cells.insert(cells.begin(), std::move(empty));
            widened = true;
        }
    }
    if (!widened) return;
    table.column_widths = widths_between(table_left, grid);
}

}  // namespace docimport
