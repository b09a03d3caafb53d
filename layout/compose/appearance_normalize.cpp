#include "layout/compose/appearance_normalize.hpp"

#include <algorithm>
#include <cmath>

namespace layout::compose {
namespace {

template <typename T>
void overlay(std::optional<T>& into, const std::optional<T>& upper) {
    if (upper) into = upper;
}

double limited(double value, double low, double high) {
    return std::isfinite(value) ? std::clamp(value, low, high) : 0.0;
}

}  // namespace

model::Appearance merge_appearance(const model::Appearance& base, const model::Appearance& upper) {
    model::Appearance out = base;
    overlay(out.fill, upper.fill);
    overlay(out.stroke, upper.stroke);
    overlay(out.corner_radius, upper.corner_radius);
    overlay(out.opacity, upper.opacity);
    overlay(out.blend, upper.blend);
    overlay(out.wrap, upper.wrap);
    overlay(out.inset, upper.inset);
    overlay(out.shadow, upper.shadow);
    overlay(out.feather, upper.feather);
    overlay(out.fade, upper.fade);
    return out;
}

void apply_cell_props(model::CellProps& resolved, const model::CellProps& upper) {
    overlay(resolved.fill, upper.fill);
    overlay(resolved.inset, upper.inset);
    overlay(resolved.vertical, upper.vertical);
    overlay(resolved.stroke_width, upper.stroke_width);
    overlay(resolved.stroke, upper.stroke);
}

std::optional<model::Shadow> normalize_shadow(const model::Shadow& shadow) {
    if (!std::isfinite(shadow.opacity)) return std::nullopt;
    const float opacity = std::clamp(shadow.opacity, 0.0f, 1.0f);
    if (!(opacity > 0.0f) || !shadow.on) return std::nullopt;
    model::Shadow out = shadow;
    out.on = true;
    out.x = limited(shadow.x, -500.0, 500.0);
    out.y = limited(shadow.y, -500.0, 500.0);
    out.blur = limited(shadow.blur, 0.0, 500.0);
    out.opacity = opacity;
    return out;
}

}  // namespace layout::compose
