#pragma once

#include "doc_format/document_state.hpp"
#include "quirel_app/editor/canvas/canvas_hit.hpp"
#include "quirel_app/editor/canvas_gesture.hpp"

namespace quirel_app::editor::pointer {

// Table columns and rows stay within these sizes, in points.
inline constexpr double kSmallestTableLine = 6.0;
inline constexpr double kLargestTableLine = 100000.0;

// A copy of the line's base with its column or row boundary moved to the canvas point; the copy is the
// base unchanged when the story, the table block or the line is gone.
doc_format::DocumentState drag_along_axis(const TableLine& line, canvas_edit::TableLineKind axis, double x,
                                          double y);

}  // namespace quirel_app::editor::pointer
