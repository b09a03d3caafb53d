#pragma once

#include <cstdint>

namespace gui {

// Straight (not premultiplied) colour, channels 0..1.
struct Rgba {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    Rgba with_alpha(float alpha) const { return {r, g, b, alpha}; }
    Rgba scale_alpha(float factor) const { return {r, g, b, a * factor}; }
    bool transparent() const { return a <= 0; }
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// 0xRRGGBB, opaque.
Rgba rgb(std::uint32_t hex);
// 0xRRGGBBAA.
Rgba rgba(std::uint32_t hex);
// Hue as a fraction of a turn; saturation, lightness and alpha 0..1.
Rgba hsla(float h, float s, float l, float a);

}  // namespace gui
