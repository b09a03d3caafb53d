#include "ui/color/conversions.hpp"

#include <algorithm>
#include <cmath>

#include "color_management/color_convert.hpp"
#include "ui/unicode_space.hpp"

namespace ui::color {
namespace {

// Like a saturating float-to-integer cast: NaN and negatives give 0.
std::uint32_t sector_of(float h6) {
    if (!(h6 > 0)) return 0;
    if (h6 > 4294967040.0f) return UINT32_MAX;
    return static_cast<std::uint32_t>(h6);
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Rgb24 hsb_to_rgb(float hue, float saturation, float brightness) {
    float h = hue - std::trunc(hue);
    if (h < 0) h += 1;
    const float h6 = h * 6;
    const float c = saturation * brightness;
    const float x = c * (1 - std::fabs((h6 - 2 * std::trunc(h6 / 2)) - 1));
    const float m = brightness - c;
    float r = c, g = 0, b = x;
    switch (sector_of(h6)) {
        case 0:
            r = c, g = x, b = 0;
            break;
        case 1:
            r = x, g = c, b = 0;
            break;
        case 2:
            r = 0, g = c, b = x;
            break;
        case 3:
            r = 0, g = x, b = c;
            break;
        case 4:
            r = x, g = 0, b = c;
            break;
        default:
            break;
    }
    using color_management::to_channel8;
    return {to_channel8(r + m), to_channel8(g + m), to_channel8(b + m)};
}

Hsb rgb_to_hsb(Rgb24 color) {
    const float r = color.r / 255.0f;
    const float g = color.g / 255.0f;
    const float b = color.b / 255.0f;
    const float max = std::max({r, g, b});
    const float d = max - std::min({r, g, b});
    float hue = 0;
    if (d != 0) {
        if (r == max) {
            float q = std::fmod((g - b) / d, 6.0f);
            if (q < 0) q += 6;
            hue = q / 6;
        } else if (g == max) {
            hue = ((b - r) / d + 2) / 6;
        } else {
            hue = ((r - g) / d + 4) / 6;
        }
    }
    return {hue, max == 0 ? 0 : d / max, max};
}

std::string format_hex_color(Rgb24 color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t channel : {color.r, color.g, color.b}) {
        out.push_back(kDigits[channel >> 4]);
        out.push_back(kDigits[channel & 0xF]);
    }
    return out;
}

std::optional<Rgb24> parse_hex_color(std::string_view text) {
    std::string_view digits = trim_unicode_space(text);
    while (digits.starts_with('#')) digits.remove_prefix(1);
    if (digits.size() != 3 && digits.size() != 6) return std::nullopt;
    int values[6];
    for (std::size_t i = 0; i < 6; ++i) {
        values[i] = hex_digit(digits[digits.size() == 3 ? i / 2 : i]);
        if (values[i] < 0) return std::nullopt;
    }
    const auto pair = [&](int i) { return static_cast<std::uint8_t>(values[i] * 16 + values[i + 1]); };
    return Rgb24{pair(0), pair(2), pair(4)};
}

}  // namespace ui::color
