#pragma once

#include <span>
#include <string_view>

#include "canvas/viewport.hpp"
#include "gui/app.hpp"
#include "gui/color.hpp"

namespace gui {
class Window;
}

namespace canvas {

// Points in view coordinates (logical pixels of the canvas element).
using ViewPoint = geometry::Point;

// Strokes a path through the points, shifted by the element's origin; closed back to the first one
// when asked.
void paint_polyline(gui::Window& window, std::span<const ViewPoint> points, bool closed, gui::Rgba color,
                    float origin_x, float origin_y, float width);
// Fills the quadrilateral through the four points.
void fill_quad(gui::Window& window, std::span<const ViewPoint, 4> points, gui::Rgba color, float origin_x,
               float origin_y);
// One line of text at 12 px with a 16 px line, its top-left corner at (x, y) in window coordinates.
void paint_overlay_label(gui::Window& window, gui::App& app, std::string_view text, float x, float y,
                         gui::Rgba color);
// One line of text at `size` with a line of `line_height`, its top-left corner at (x, y).
void paint_text_line(gui::Window& window, gui::App& app, std::string_view text, float x, float y, float size,
                     float line_height, gui::Rgba color);

}  // namespace canvas
