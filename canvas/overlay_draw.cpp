#include "canvas/overlay_draw.hpp"

#include "gui/text_system.hpp"
#include "gui/window.hpp"

namespace canvas {

namespace {

// The points in window coordinates, as the framework's 32-bit floats.
gui::PathPrimitive path_through(std::span<const ViewPoint> points, float origin_x, float origin_y) {
    gui::PathPrimitive path;
    path.points.reserve(points.size());
    for (const ViewPoint& p : points) {
        path.points.push_back({static_cast<float>(p.x) + origin_x, static_cast<float>(p.y) + origin_y});
    }
    return path;
}

}  // namespace

void paint_polyline(gui::Window& window, std::span<const ViewPoint> points, bool closed, gui::Rgba color,
                    float origin_x, float origin_y, float width) {
    gui::PathPrimitive path = path_through(points, origin_x, origin_y);
    path.closed = closed;
    path.stroke_width = width;
    path.color = color;
    window.paint_path(std::move(path));
}

void fill_quad(gui::Window& window, std::span<const ViewPoint, 4> points, gui::Rgba color, float origin_x,
               float origin_y) {
    gui::PathPrimitive path = path_through(points, origin_x, origin_y);
    path.closed = true;
    path.color = color;
    window.paint_path(std::move(path));
}

void paint_text_line(gui::Window& window, gui::App& app, std::string_view text, float x, float y, float size,
                     float line_height, gui::Rgba color) {
    gui::TextStyle style = window.text_style();
    style.size = size;
    style.line_height = gui::px(line_height);
    style.no_wrap = true;
    style.ellipsis = false;
    style.line_clamp = 0;
    const auto layout = app.text_system().shared_layout(text, style, std::nullopt, window.rem_size());
    for (const auto& line : layout->lines) {
        const float glyph_height = line.shaped.ascent + line.shaped.descent;
        const float baseline = y + line.y + (layout->line_height - glyph_height) / 2 + line.shaped.ascent;
        for (const auto& run : line.shaped.runs) {
            window.paint_primitive(
                gui::TextRun{run.face,
                             size,
                             {x, baseline},
                             color,
                             std::shared_ptr<const std::vector<gui::Glyph>>(layout, &run.glyphs)});
        }
    }
}

void paint_overlay_label(gui::Window& window, gui::App& app, std::string_view text, float x, float y,
                         gui::Rgba color) {
    paint_text_line(window, app, text, x, y, 12, 16, color);
}

}  // namespace canvas
