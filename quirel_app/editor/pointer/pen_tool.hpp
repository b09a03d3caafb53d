#pragma once

#include "geometry/point.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

// The pen tool: clicks add points to the editor's pen path, a drag right after a click pulls out that
// point's handle, and the finished path becomes one shape in one step.
namespace quirel_app::editor::pointer {

// Pen points are at most this many; later clicks are ignored.
inline constexpr std::size_t kMaxPenPoints = 2000;

// A single press with the pen tool at a canvas point: closes the path on its first point, else adds a
// snapped point and starts dragging its handle.
void pen_click(Editor& editor, double x, double y, gui::Window& window, EditorContext& cx);

// The handle of the last point follows the pointer; under 2 pt it stays a corner.
void drag_pen_handle(Editor& editor, EditorContext& cx, geometry::Point anchor, geometry::Point pointer);

// Ends the path: with enough points (2 open, 3 closed) it becomes a shape labelled "Draw with the pen".
void finish_pen_path(Editor& editor, bool closed, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::pointer
