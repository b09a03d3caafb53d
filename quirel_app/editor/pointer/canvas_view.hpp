#pragma once

#include "canvas/view/tile_canvas.hpp"
#include "geometry/point.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

// What the editor, the workspace and the command handlers change on the page canvas, each one update of
// the canvas entity that ends by repainting it. Anchors and points are view pixels.
namespace quirel_app::editor::pointer {

// The tiles to paint this frame, with the missing ones sent to the render pool.
canvas::view::TileFrame canvas_frame_work(Editor& editor, gui::Window& window, gui::App& app);

// The view takes the canvas element's size (at least 1 by 1), keeping its centre in place.
void resize_canvas_view(Editor& editor, gui::App& app, double width, double height, double device_scale);

// One step up (+1) or down (-1) the zoom ladder about the anchor, animated from now.
void zoom_canvas_step(Editor& editor, gui::App& app, int direction, geometry::Point anchor);

// Zoom 1 about the anchor, animated unless the view is there already.
void zoom_canvas_to_actual_size(Editor& editor, gui::App& app, geometry::Point anchor);

// A pinch's factor about a point, at once.
void zoom_canvas_by_factor(Editor& editor, gui::App& app, double factor, geometry::Point at);

// A wheel's delta about a point, at once: the zoom is multiplied by e^(0.0035 × delta).
void zoom_canvas_by_delta(Editor& editor, gui::App& app, double delta, geometry::Point at);

// A hand drag by a window delta: the view follows the pointer; a non-finite delta only stops the animation.
void pan_canvas(Editor& editor, gui::App& app, double dx, double dy);

}  // namespace quirel_app::editor::pointer
