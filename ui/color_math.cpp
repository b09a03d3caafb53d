#include "ui/color_math.hpp"

#include <algorithm>
#include <cmath>

namespace ui {

Hsla to_hsla(gui::Rgba color) {
    const float max = std::max({color.r, color.g, color.b});
    const float min = std::min({color.r, color.g, color.b});
    const float l = (max + min) / 2;
    if (max == min) return {0, 0, l, color.a};
    const float d = max - min;
    const float s = l < 0.5f ? d / (2 * l) : d / (2 - 2 * l);
    float h;
    if (max == color.r) {
        h = (color.g - color.b) / d;
    } else if (max == color.g) {
        h = (color.b - color.r) / d + 2;
    } else {
        h = (color.r - color.g) / d + 4;
    }
    h /= 6;
    h -= std::floor(h);
    return {h, s, l, color.a};
}

gui::Rgba to_rgba(Hsla color) {
    const gui::Rgba c = gui::hsla(color.h, color.s, color.l, color.a);
    const auto clamp = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return {clamp(c.r), clamp(c.g), clamp(c.b), clamp(c.a)};
}

gui::Rgba blend_over(gui::Rgba color, gui::Rgba background) {
    const float a = color.a;
    return {a * color.r + (1 - a) * background.r, a * color.g + (1 - a) * background.g,
            a * color.b + (1 - a) * background.b, 1};
}

float relative_luminance(gui::Rgba color) {
    const auto linear = [](float c) {
        return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
}

float contrast_ratio(gui::Rgba color, gui::Rgba background) {
    const float a = relative_luminance(blend_over(color, background));
    const float b = relative_luminance(background);
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

}  // namespace ui
