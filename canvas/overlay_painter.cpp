#include "canvas/overlay_painter.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "canvas/overlay_draw.hpp"
#include "canvas/rulers.hpp"
#include "gui/window.hpp"
#include "gui_kit/theme.hpp"

namespace canvas {

namespace {

const gui::Rgba kBleed = gui::rgb(0xEF4444).with_alpha(0.7f);
const gui::Rgba kMargins = gui::rgb(0xD946EF).with_alpha(0.75f);
const gui::Rgba kColumns = gui::rgb(0x8B5CF6).with_alpha(0.75f);
const gui::Rgba kBaselineGrid = gui::rgb(0x60A5FA).with_alpha(0.35f);
const gui::Rgba kGuide = gui::rgb(0x06B6D4);
const gui::Rgba kOverset = gui::rgb(0xE11D2E);
const gui::Rgba kWhite{1, 1, 1, 1};

// Document points to view points, computed once a frame.
struct Mapping {
    double a, b, c, d, e, f;
    ViewPoint operator()(geometry::Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
};

Mapping mapping_of(const Viewport& viewport) {
    const double cos = std::cos(viewport.rotation), sin = std::sin(viewport.rotation);
    const double z = viewport.zoom;
    return {z * cos, z * sin, -z * sin, z * cos, viewport.pan_x, viewport.pan_y};
}

// The canvas element in view coordinates, for skipping what lies wholly outside it.
struct ViewBox {
    double width, height;
    template <std::size_t N>
    bool misses(const std::array<ViewPoint, N>& points, double reach) const {
        double lo_x = points[0].x, hi_x = lo_x, lo_y = points[0].y, hi_y = lo_y;
        for (const ViewPoint& p : points) {
            lo_x = std::fmin(lo_x, p.x);
            hi_x = std::fmax(hi_x, p.x);
            lo_y = std::fmin(lo_y, p.y);
            hi_y = std::fmax(hi_y, p.y);
        }
        return misses_box(lo_x - reach, lo_y - reach, hi_x + reach, hi_y + reach);
    }
    bool misses_box(double x0, double y0, double x1, double y1) const {
        return !(x1 >= 0 && y1 >= 0 && x0 <= width && y0 <= height);
    }
};

struct Painter {
    gui::Window& window;
    gui::App& app;
    float ox, oy;
    Mapping map;
    ViewBox box;
    gui::Rgba accent;
    std::vector<ViewPoint> scratch;

    std::array<ViewPoint, 4> quad(const OverlayQuad& q) const {
        return {map(q[0]), map(q[1]), map(q[2]), map(q[3])};
    }
    std::array<ViewPoint, 2> segment(const OverlaySegment& s) const { return {map(s.a), map(s.b)}; }

    void outline(const OverlayQuad& q, gui::Rgba color, float width) {
        const auto v = quad(q);
        if (box.misses(v, width)) return;
        paint_polyline(window, v, true, color, ox, oy, width);
    }
    void line(const OverlaySegment& s, gui::Rgba color, float width) {
        const auto v = segment(s);
        if (box.misses(v, width)) return;
        paint_polyline(window, v, false, color, ox, oy, width);
    }
    void filled(const OverlayQuad& q, gui::Rgba color) {
        const auto v = quad(q);
        if (box.misses(v, 0)) return;
        fill_quad(window, v, color, ox, oy);
    }
    void dashed(ViewPoint a, ViewPoint b, gui::Rgba color) {
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (!(length >= 1)) return;
        const auto n = static_cast<std::int64_t>(std::min(std::ceil(length / 6), 2000.0));
        for (std::int64_t k = 0; k < n; k += 2) {
            const double t0 = static_cast<double>(k) / n, t1 = std::min(static_cast<double>(k + 1) / n, 1.0);
            const std::array<ViewPoint, 2> part{ViewPoint{a.x + t0 * (b.x - a.x), a.y + t0 * (b.y - a.y)},
                                                ViewPoint{a.x + t1 * (b.x - a.x), a.y + t1 * (b.y - a.y)}};
            paint_polyline(window, part, false, color, ox, oy, 1);
        }
    }
    void zigzag(const OverlaySegment& s, gui::Rgba color) {
        const auto [a, b] = segment(s);
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (!(length >= 2) || box.misses(std::array<ViewPoint, 2>{a, b}, 2)) return;
        const auto n = static_cast<std::int64_t>(std::min(std::ceil(length * 0.5), 2000.0));
        const double nx = -(b.y - a.y) / length * 1.2, ny = (b.x - a.x) / length * 1.2;
        scratch.clear();
        for (std::int64_t i = 0; i <= n; ++i) {
            const double t = static_cast<double>(i) / n, side = i % 2 == 0 ? 1 : -1;
            scratch.push_back({a.x + t * (b.x - a.x) + side * nx, a.y + t * (b.y - a.y) + side * ny});
        }
        paint_polyline(window, scratch, false, color, ox, oy, 1);
    }
    void marker(ViewPoint at, float size, gui::Rgba fill, float radius, float border,
                gui::Rgba border_color) {
        const double half = size / 2.0;
        if (box.misses_box(at.x - half, at.y - half, at.x + half, at.y + half)) return;
        gui::Quad q;
        q.bounds = {{static_cast<float>(at.x - half) + ox, static_cast<float>(at.y - half) + oy},
                    {size, size}};
        q.background = fill;
        q.border_widths = {border, border, border, border};
        q.border_color = border_color;
        q.radii = {radius, radius, radius, radius};
        window.paint_quad(q);
    }
    void rect(float x, float y, float width, float height, gui::Rgba color) {
        gui::Quad q;
        q.bounds = {{x + ox, y + oy}, {width, height}};
        q.background = color;
        window.paint_quad(q);
    }
    void handle(ViewPoint at) { marker(at, 8, kWhite, 1, 1, accent); }
};

std::string_view hidden_symbol(HiddenCharacterKind kind) {
    switch (kind) {
        case HiddenCharacterKind::Space:
            return "·";
        case HiddenCharacterKind::Tab:
            return "»";
        case HiddenCharacterKind::ForcedLineBreak:
            return "¬";
        case HiddenCharacterKind::EndOfParagraph:
            return "¶";
    }
    return "·";
}

void paint_rulers(Painter& p, const CanvasOverlay& overlay, const Viewport& viewport, gui::Rgba label_color) {
    if (!overlay.ruler_units) return;
    const gui_kit::Theme& theme = gui_kit::theme(p.app);
    const gui::Rgba background = theme.color("title_bar.background");
    const gui::Rgba border = theme.color("title_bar.border");
    const double k = points_per_unit(*overlay.ruler_units);
    const geometry::Point corner = screen_to_doc(viewport, 0, 0);
    const auto width = static_cast<float>(viewport.view_width),
               height = static_cast<float>(viewport.view_height);
    std::vector<RulerTick> ticks;
    auto collect = [&](double start, double length) {
        ticks.clear();
        if (auto state = ruler_tick_state(k, viewport.zoom, start, length)) {
            while (auto tick = ruler_ticks(*state)) ticks.push_back(std::move(*tick));
        }
    };

    p.rect(0, 0, width, kRulerThickness, background);
    collect((corner.x - overlay.ruler_origin.x) / k, viewport.view_width);
    for (const RulerTick& tick : ticks) {
        const float length = tick.labelled ? kRulerThickness : 6;
        const auto at = static_cast<float>(tick.position);
        p.rect(at, kRulerThickness - length, 1, length, label_color);
        if (tick.labelled) paint_overlay_label(p.window, p.app, tick.label, at + 3 + p.ox, p.oy, label_color);
    }
    p.rect(0, kRulerThickness - 1, width, 1, border);

    p.rect(0, 0, kRulerThickness, height, background);
    collect((corner.y - overlay.ruler_origin.y) / k, viewport.view_height);
    for (const RulerTick& tick : ticks) {
        const float length = tick.labelled ? kRulerThickness : 6;
        p.rect(kRulerThickness - length, static_cast<float>(tick.position), length, 1, label_color);
    }
    p.rect(kRulerThickness - 1, 0, 1, height, border);
}

}  // namespace

namespace {

// The page's bleed, margins, columns, grid and guides, and the edges of its frames.
void paint_page_structure(Painter& p, const CanvasOverlay& overlay, gui::Rgba frame_edge) {
    for (const auto& q : overlay.bleed) p.outline(q, kBleed, 1);
    for (const auto& q : overlay.margins) p.outline(q, kMargins, 1);
    for (const auto& s : overlay.columns) p.line(s, kColumns, 1);
    for (const auto& s : overlay.baseline_grid) p.line(s, kBaselineGrid, 1);
    for (const auto& s : overlay.guides) p.line(s, kGuide, 1);
    for (const auto& q : overlay.template_frame_edges) {
        const auto v = p.quad(q);
        if (p.box.misses(v, 1)) continue;
        for (std::size_t i = 0; i < 4; ++i) p.dashed(v[i], v[(i + 1) % 4], frame_edge);
    }
    for (const auto& q : overlay.frame_edges) p.outline(q, frame_edge, 1);
    for (const auto& q : overlay.empty_picture_frames) {
        p.line({q[0], q[2]}, frame_edge, 1);
        p.line({q[1], q[3]}, frame_edge, 1);
    }
}

// Selected text, the table cell, the hovered item, text threads and the selection with its handles.
void paint_selection(Painter& p, const CanvasOverlay& overlay) {
    for (const auto& q : overlay.text_selection) p.filled(q, p.accent.with_alpha(0.28f));
    if (overlay.table_cell) {
        p.filled(*overlay.table_cell, p.accent.with_alpha(0.16f));
        p.outline(*overlay.table_cell, p.accent, 2);
    }
    if (overlay.hover) p.outline(*overlay.hover, p.accent.scale_alpha(0.6f), 1);
    for (const auto& s : overlay.threads) {
        const auto [a, b] = p.segment(s);
        if (!p.box.misses(std::array<ViewPoint, 2>{a, b}, 1)) p.dashed(a, b, p.accent);
    }
    for (const auto& outline : overlay.selection_outlines)
        p.outline(outline.quad, outline.color.value_or(p.accent), 1.5f);
    if (overlay.single_selection) {
        const auto v = p.quad(*overlay.single_selection);
        for (std::size_t i = 0; i < 4; ++i) {
            p.handle(v[i]);
            p.handle(geometry::midpoint(v[i], v[(i + 1) % 4]));
        }
    }
}

// What a drag in progress draws: the marquee, the item being made, the pen's path and the guide.
void paint_drags(Painter& p, const CanvasOverlay& overlay, const Viewport& viewport) {
    if (overlay.marquee) {
        const ViewPoint a = p.map(overlay.marquee->a), b = p.map(overlay.marquee->b);
        const double x0 = std::fmin(a.x, b.x), y0 = std::fmin(a.y, b.y), x1 = std::fmax(a.x, b.x),
                     y1 = std::fmax(a.y, b.y);
        if (!p.box.misses_box(x0, y0, x1, y1)) {
            gui::Quad q;
            q.bounds = {{static_cast<float>(x0) + p.ox, static_cast<float>(y0) + p.oy},
                        {static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)}};
            q.background = p.accent.with_alpha(0.12f);
            q.border_widths = {1, 1, 1, 1};
            q.border_color = p.accent;
            p.window.paint_quad(q);
        }
    }
    if (overlay.create_kind == CreateKind::Line) {
        p.line(overlay.create_rect, p.accent, 1.5f);
    } else if (overlay.create_kind == CreateKind::Rectangle) {
        const geometry::Point a = overlay.create_rect.a, b = overlay.create_rect.b;
        p.outline({a, geometry::Point{b.x, a.y}, b, geometry::Point{a.x, b.y}}, p.accent, 1.5f);
    }
    if (overlay.pen_path.size() > 1) {
        p.scratch.clear();
        for (const auto& at : overlay.pen_path) p.scratch.push_back(p.map(at));
        paint_polyline(p.window, p.scratch, false, p.accent, p.ox, p.oy, 1.5f);
    }
    for (const auto& s : overlay.pen_handles) {
        p.line(s, p.accent, 1);
        p.handle(p.map(s.a));
        p.handle(p.map(s.b));
    }
    for (const auto& at : overlay.pen_anchors) p.handle(p.map(at));
    if (overlay.gradient_drag) {
        p.line(*overlay.gradient_drag, p.accent, 1.5f);
        p.handle(p.map(overlay.gradient_drag->a));
    }
    if (overlay.guide_drag) {
        const auto width = static_cast<float>(viewport.view_width),
                   height = static_cast<float>(viewport.view_height);
        if (overlay.guide_drag->vertical) {
            const auto x = static_cast<float>(p.map({overlay.guide_drag->position, 0}).x);
            p.rect(x, 0, 1, height, kGuide);
        } else {
            const auto y = static_cast<float>(p.map({0, overlay.guide_drag->position}).y);
            p.rect(0, y, width, 1, kGuide);
        }
    }
}

// The hidden characters' symbols and the page labels.
void paint_marks_and_labels(Painter& p, const CanvasOverlay& overlay, gui::Rgba label) {
    for (const auto& mark : overlay.hidden_characters) {
        const ViewPoint top = p.map(mark.mark.a), bottom = p.map(mark.mark.b);
        const double h = std::fabs(bottom.y - top.y);
        if (!(h >= 4)) continue;
        const double size = std::clamp(0.62 * h, 6.0, 96.0);
        const double x = top.x - (mark.kind == HiddenCharacterKind::Space ? 0.16 * size : 0);
        const double y = bottom.y - 1.15 * size;
        if (p.box.misses_box(x, y, x + size, y + 1.2 * size)) continue;
        paint_text_line(p.window, p.app, hidden_symbol(mark.kind), static_cast<float>(x) + p.ox,
                        static_cast<float>(y) + p.oy, static_cast<float>(size),
                        static_cast<float>(1.2 * size), p.accent);
    }
    for (const auto& page_label : overlay.page_labels) {
        const ViewPoint at = p.map(page_label.at);
        // At 12 px no character is wider than the size itself.
        if (p.box.misses_box(at.x, at.y + 4, at.x + 12.0 * static_cast<double>(page_label.text.size()),
                             at.y + 20)) {
            continue;
        }
        paint_overlay_label(p.window, p.app, page_label.text, static_cast<float>(at.x) + p.ox,
                            static_cast<float>(at.y + 4) + p.oy, label);
    }
}

}  // namespace

gui::Rgba overlay_accent(bool dark) {
    return dark ? gui::rgb(0x4B8DFF) : gui::rgb(0x2F7BF6);
}

void paint_canvas_overlay(const CanvasOverlay& overlay, float origin_x, float origin_y,
                          const Viewport& viewport, gui::Window& window, gui::App& app) {
    const gui_kit::Theme& theme = gui_kit::theme(app);
    const bool dark = theme.is_dark();
    const gui::Rgba accent = overlay_accent(dark);
    const gui::Rgba caret = theme.color("caret");
    const gui::Rgba frame_edge = caret.scale_alpha(0.22f);
    const gui::Rgba label = theme.color("muted.foreground");
    const gui_kit::ThemeColors& builtin =
        gui_kit::theme_registry(app)
            .default_theme(dark ? gui_kit::ThemeMode::Dark : gui_kit::ThemeMode::Light)
            .colors;
    const auto danger = builtin.find("danger.background");
    const gui::Rgba squiggle = danger != builtin.end() ? danger->second : theme.color("danger.background");

    Painter p{
        window, app, origin_x, origin_y, mapping_of(viewport), {viewport.view_width, viewport.view_height},
        accent, {}};

    paint_page_structure(p, overlay, frame_edge);
    paint_selection(p, overlay);
    for (const auto& at : overlay.story_ends) p.marker(p.map(at), 12, kWhite, 2, 1.5f, accent);
    for (const auto& at : overlay.overset_markers) {
        const ViewPoint v = p.map(at);
        p.marker(v, 12, kWhite, 2, 1.5f, kOverset);
        if (p.box.misses_box(v.x - 6, v.y - 6, v.x + 6, v.y + 6)) continue;
        const auto x = static_cast<float>(v.x), y = static_cast<float>(v.y);
        p.rect(x - 3.5f, y - 0.75f, 7, 1.5f, kOverset);
        p.rect(x - 0.75f, y - 3.5f, 1.5f, 7, kOverset);
    }
    for (const auto& at : overlay.path_points) p.handle(p.map(at));
    for (const auto& s : overlay.spelling_marks) p.zigzag(s, squiggle);
    if (overlay.caret) p.line(*overlay.caret, caret, 1.5f);
    paint_drags(p, overlay, viewport);
    paint_marks_and_labels(p, overlay, label);
    paint_rulers(p, overlay, viewport, label);
}

}  // namespace canvas
