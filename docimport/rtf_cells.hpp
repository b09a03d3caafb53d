#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "docimport/import_result.hpp"
#include "docimport/rtf_blocks.hpp"

namespace docimport {

// The cells of a row that has ended, before it joins the pending table: cells merged side by side
// become one, cells merged down count in the row span of the cell at the top and stay, empty, in
// their place; the row's edges are noted for the table's grid.
std::vector<ImportCell> merge_rtf_row_cells(RtfBlocks& blocks, std::vector<ImportCell> cells);

// The widths of the columns between the left edge and each right edge in turn, at least 1 each.
std::vector<float> widths_between(std::int64_t left, std::span<const std::int32_t> edges);

// Before the pending table is placed: where its rows' cells end at different edges (a cell as wide as
// two below it), each cell spans the columns of the grid that all the edges make, and a row that starts
// right of the table's left edge gets an empty cell over the columns before it.
void fit_rtf_table_grid(RtfBlocks& blocks);

}  // namespace docimport
