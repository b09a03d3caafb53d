#pragma once

#include <optional>
#include <vector>

#include "layout/model/color.hpp"
#include "layout/model/insets.hpp"
#include "layout/model/item.hpp"
#include "layout/model/styles.hpp"

namespace layout::compose {

struct ResolvedStroke {
    std::optional<model::Paint> paint;
    double width = 1.0;
    model::DashStyle dash = model::DashStyle::Solid;
    model::Arrowhead start = model::Arrowhead::None;
    model::Arrowhead end = model::Arrowhead::None;
    friend bool operator==(const ResolvedStroke&, const ResolvedStroke&) = default;
};

struct ResolvedFade {
    double angle = 0.0;  // degrees in [0, 360)
    float start = 0.0f;  // 0..1, below end
    float end = 1.0f;
    friend bool operator==(const ResolvedFade&, const ResolvedFade&) = default;
};

// An item's look with every value safe to draw.
struct ResolvedAppearance {
    std::optional<model::Shadow> shadow;
    std::optional<model::Paint> fill;
    ResolvedStroke stroke;
    std::optional<ResolvedFade> fade;
    model::Wrap wrap;
    double corner_radius = 0.0;
    model::Insets inset;
    double feather = 0.0;
    float opacity = 1.0f;
    model::BlendMode blend = model::BlendMode::Normal;
    friend bool operator==(const ResolvedAppearance&, const ResolvedAppearance&) = default;
};

// The defaults, under the item's object style chain (root first, at most 32 styles, a cycle or a
// missing name ends it), under the item's own settings.
ResolvedAppearance resolve_object_style(const model::StyleList<model::ObjectStyle>& styles,
                                        const model::Item& item);

}  // namespace layout::compose
