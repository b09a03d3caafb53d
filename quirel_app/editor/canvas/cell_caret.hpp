#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "geometry/point.hpp"
#include "layout/compose/caret_geometry.hpp"
#include "layout/compose/composition_records.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/canvas/canvas_hit.hpp"

namespace quirel_app::editor::canvas_edit {

// The first placed layout of a table cell in the composed story (a heading row repeats in every frame).
const layout::compose::CellLayout* composed_cell(const layout::compose::ComposedStory& story,
                                                 std::uint64_t block, std::uint64_t row,
                                                 std::uint64_t column);

// Where a press at the document point lands in the cell's text: the nearest line's nearest character
// boundary, the cell's paragraph and a byte offset in it. A cell's text is read as plain text.
layout::model::TextPos cell_text_at_point(const HitView& view, const TableCellHit& cell, double x, double y);

// The caret's line in a cell, in page coordinates, from the top of the line to its bottom.
struct CellCaretSegment {
    std::uint64_t page_index = 0;
    geometry::Point top;
    geometry::Point bottom;
};
std::optional<CellCaretSegment> cell_caret_segment(const layout::compose::ComposedStory& story,
                                                   const CellSelection& cell);

// The start (or end) of the cell's line that holds the caret; none while the cell has no caret or line.
std::optional<layout::model::TextPos> cell_line_edge(const layout::compose::ComposedStory& story,
                                                     const CellSelection& cell, bool at_end);

// The position a line up (or down) in the cell's text, where the caret's x meets that line; none on the
// cell's first (or last) line or while it has no lines.
std::optional<layout::model::TextPos> cell_line_step(const layout::compose::ComposedStory& story,
                                                     const CellSelection& cell, bool down);

// The text selected in the cell, a box for each line it touches, in page coordinates; none for a caret.
std::vector<layout::compose::SelectionQuad> cell_selection_quads(const layout::compose::ComposedStory& story,
                                                                 const CellSelection& cell);

}  // namespace quirel_app::editor::canvas_edit
