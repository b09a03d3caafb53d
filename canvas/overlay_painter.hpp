#pragma once

#include "canvas/overlay.hpp"
#include "canvas/viewport.hpp"
#include "gui/app.hpp"
#include "gui/color.hpp"

namespace gui {
class Window;
}

namespace canvas {

gui::Rgba overlay_accent(bool dark);

// Paints the overlay above the tiles and then the rulers, all in view coordinates shifted by the
// canvas element's origin in the window. Keeps no state.
void paint_canvas_overlay(const CanvasOverlay& overlay, float origin_x, float origin_y,
                          const Viewport& viewport, gui::Window& window, gui::App& app);

}  // namespace canvas
