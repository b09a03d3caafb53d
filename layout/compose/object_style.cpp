#include "layout/compose/object_style.hpp"

#include <algorithm>
#include <cmath>
#include <ranges>

#include "layout/compose/appearance_normalize.hpp"
#include "layout/model/text_format.hpp"

namespace layout::compose {
namespace {

std::optional<ResolvedFade> resolve_fade(const model::Fade& fade) {
    const float start = std::isfinite(fade.start) ? std::clamp(fade.start, 0.0f, 1.0f) : 0.0f;
    const float end = std::isfinite(fade.end) ? std::clamp(fade.end, 0.0f, 1.0f) : 1.0f;
    if (!fade.on || !(start < end)) return std::nullopt;
    double angle = 0.0;
    if (std::isfinite(fade.angle)) {
        angle = std::fmod(fade.angle, 360.0);
        if (angle < 0.0) angle += 360.0;
        if (angle >= 360.0) angle = 0.0;  // a tiny negative remainder rounds up to 360
    }
    return ResolvedFade{angle, start, end};
}

ResolvedAppearance normalize(const model::Appearance& merged) {
    ResolvedAppearance out;
    out.fill = merged.fill;
    if (merged.stroke) {
        out.stroke = {merged.stroke->paint, merged.stroke->width, merged.stroke->dash, merged.stroke->start,
                      merged.stroke->end};
    }
    if (merged.corner_radius) out.corner_radius = std::max(*merged.corner_radius, 0.0);
    if (std::isnan(out.corner_radius)) out.corner_radius = 0.0;
    const float opacity = merged.opacity.value_or(1.0f);
    out.opacity = std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 1.0f);
    out.blend = merged.blend.value_or(model::BlendMode::Normal);
    if (merged.wrap) out.wrap = *merged.wrap;
    if (merged.inset) out.inset = *merged.inset;
    if (merged.shadow) out.shadow = normalize_shadow(*merged.shadow);
    if (merged.feather && std::isfinite(*merged.feather))
        out.feather = std::clamp(*merged.feather, 0.0, 500.0);
    if (merged.fade) out.fade = resolve_fade(*merged.fade);
    return out;
}

}  // namespace

ResolvedAppearance resolve_object_style(const model::StyleList<model::ObjectStyle>& styles,
                                        const model::Item& item) {
    // Items and `based_on` name object styles by id.
    const std::vector<const model::ObjectStyle*> chain = model::style_chain(styles, item.style);
    model::Appearance from_styles;
    for (const model::ObjectStyle* style : chain | std::views::reverse) {
        from_styles = merge_appearance(from_styles, style->appearance);
    }
    const model::Appearance defaults;
    return normalize(merge_appearance(merge_appearance(defaults, from_styles), item.appearance));
}

}  // namespace layout::compose
