#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui::color {

// An opaque colour of three 8-bit channels.
struct Rgb24 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb24&, const Rgb24&) = default;
};

// Hue in turns (0 is red, 1 a full turn), saturation and brightness 0..1.
struct Hsb {
    float hue = 0;
    float saturation = 0;
    float brightness = 0;
    friend bool operator==(const Hsb&, const Hsb&) = default;
};

// Any hue is taken (it wraps); channels are clamped in any case.
Rgb24 hsb_to_rgb(float hue, float saturation, float brightness);
// Hue in 0..1, never 1.
Hsb rgb_to_hsb(Rgb24 color);

// Six upper-case hexadecimal digits, red first, without "#".
std::string format_hex_color(Rgb24 color);
// Three or six hexadecimal digits after any leading "#", white space around them allowed.
std::optional<Rgb24> parse_hex_color(std::string_view text);

}  // namespace ui::color
