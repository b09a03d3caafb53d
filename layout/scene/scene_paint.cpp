#include "layout/scene/scene_paint.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "color_management/swatch_colors.hpp"

namespace layout::scene {

using namespace layout::model;

Color resolve_color(const Document& document, const ColorRef& reference) {
    return resolve_swatch_color(document.swatches, reference);
}

std::optional<ScenePaint> paint_to_scene(const Document& document, const Paint& paint, const Rect& box) {
    if (std::holds_alternative<NoPaint>(paint)) return std::nullopt;
    if (const auto* solid = std::get_if<Solid>(&paint)) {
        Color color = resolve_color(document, solid->color);
        float tint = std::isfinite(solid->tint) ? std::clamp(solid->tint, 0.0f, 1.0f) : 1.0f;
        if (std::fabs(tint - 1.0f) >= 1e-6f) color = color_management::tint_color(color, tint);
        return SolidPaint{std::move(color)};
    }
    const auto& gradient = std::get<Gradient>(paint);
    GradientPaint out;
    const std::size_t count = std::min(gradient.stops.size(), kMostGradientStops);
    out.stops.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const GradientStop& stop = gradient.stops[i];
        const float at = std::isnan(stop.at) ? 0.0f : std::clamp(stop.at, 0.0f, 1.0f);
        out.stops.push_back(SceneStop{at, resolve_color(document, stop.color)});
    }
    const Point centre{(box.x0 + box.x1) / 2.0, (box.y0 + box.y1) / 2.0};
    const double w = box.x1 - box.x0;
    const double h = box.y1 - box.y0;
    if (gradient.kind == GradientKind::Radial) {
        const double r = (std::isnan(h) ? w : std::max(w, h)) / 2.0;
        out.radial = true;
        out.start = centre;
        out.end = {centre.x + r, centre.y};
    } else {
        const double theta = static_cast<double>(gradient.angle) * std::numbers::pi / 180.0;
        const double c = std::cos(theta), s = std::sin(theta);
        const double l = (std::fabs(c) * w + std::fabs(s) * h) / 2.0;
        out.start = {centre.x - l * c, centre.y + l * s};
        out.end = {centre.x + l * c, centre.y - l * s};
    }
    return out;
}

std::optional<SceneStroke> stroke_to_scene(const Document& document, const std::optional<Paint>& paint,
                                           double width, DashStyle dash, const Rect& box) {
    if (!std::isfinite(width) || !(width > 0.0) || !paint) return std::nullopt;
    auto scene_paint = paint_to_scene(document, *paint, box);
    if (!scene_paint) return std::nullopt;
    SceneStroke stroke;
    stroke.paint = std::move(*scene_paint);
    const double w = std::min(width, 1000.0);
    stroke.width = w;
    switch (dash) {
        case DashStyle::Solid:
        case DashStyle::Striped:
            break;
        case DashStyle::Dashed:
            stroke.dashes = {3.0 * w, 2.0 * w};
            break;
        case DashStyle::Dotted:
            stroke.dashes = {0.0, 2.0 * w};
            stroke.round_caps = true;
            break;
    }
    return stroke;
}

}  // namespace layout::scene
