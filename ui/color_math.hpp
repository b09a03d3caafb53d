#pragma once

#include "gui/color.hpp"

namespace ui {

// Hue in turns; saturation, lightness and alpha 0..1.
struct Hsla {
    float h = 0;
    float s = 0;
    float l = 0;
    float a = 1;
};

Hsla to_hsla(gui::Rgba color);
// Each component limited to 0..1.
gui::Rgba to_rgba(Hsla color);

// `color` over an opaque background by its alpha.
gui::Rgba blend_over(gui::Rgba color, gui::Rgba background);
// WCAG 2.0 relative luminance of the colour's RGB.
float relative_luminance(gui::Rgba color);
// WCAG 2.0 contrast ratio of `color`, blended over `background` first.
float contrast_ratio(gui::Rgba color, gui::Rgba background);

}  // namespace ui
