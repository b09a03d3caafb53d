#include "quirel_app/editor/pointer/canvas_view.hpp"

#include <cmath>

#include "canvas/viewport.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::pointer {

namespace view = canvas::view;
using Canvas = view::TileCanvas;
using CanvasContext = gui::Context<view::TileCanvas>;

namespace {

constexpr double kWheelZoomRate = 0.0035;

}  // namespace

view::TileFrame canvas_frame_work(Editor& editor, gui::Window& window, gui::App& app) {
    view::TileFrame frame;
    update_canvas(editor, app, [&](Canvas& canvas, CanvasContext&, std::optional<gui::Instant>) {
        frame = view::tile_canvas_frame(canvas, window, app);
    });
    return frame;
}

void resize_canvas_view(Editor& editor, gui::App& app, double width, double height, double device_scale) {
    update_canvas(editor, app, [&](Canvas& canvas, CanvasContext& cx, std::optional<gui::Instant>) {
        canvas::resize_view(canvas.viewport, width, height, device_scale);
        cx.notify();
    });
}

void zoom_canvas_step(Editor& editor, gui::App& app, int direction, geometry::Point anchor) {
    update_canvas(editor, app, [&](Canvas& canvas, CanvasContext& cx, std::optional<gui::Instant> now) {
        view::canvas_zoom_step(canvas, cx, direction, now, anchor.x, anchor.y);
    });
}

void zoom_canvas_to_actual_size(Editor& editor, gui::App& app, geometry::Point anchor) {
    update_canvas(editor, app, [&](Canvas& canvas, CanvasContext& cx, std::optional<gui::Instant> now) {
        view::canvas_zoom_to_actual_size(canvas, cx, now, anchor.x, anchor.y);
    });
}

void zoom_canvas_by_factor(Editor& editor, gui::App& app, double factor, geometry::Point at) {
    update_canvas(editor, app, [&](Canvas& canvas, CanvasContext& cx, std::optional<gui::Instant>) {
        view::canvas_zoom_by_factor(canvas, cx, factor, at.x, at.y);
    });
}

void zoom_canvas_by_delta(Editor& editor, gui::App& app, double delta, geometry::Point at) {
    zoom_canvas_by_factor(editor, app, std::exp(kWheelZoomRate * delta), at);
}

void pan_canvas(Editor& editor, gui::App& app, double dx, double dy) {
    update_canvas(editor, app, [&](Canvas& canvas, CanvasContext& cx, std::optional<gui::Instant>) {
        view::canvas_pan_by(canvas, cx, dx, dy);
    });
}

}  // namespace quirel_app::editor::pointer
