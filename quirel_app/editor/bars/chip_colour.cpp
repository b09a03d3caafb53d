#include "quirel_app/editor/bars/chip_colour.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "color_management/screen_colors.hpp"
#include "color_management/swatch_colors.hpp"

namespace quirel_app::editor::bars {

namespace {

using namespace layout::model;

ChipColour screen_chip(const Color& colour) {
    const color_management::Rgb8 rgb = color_management::display_rgb(colour);
    return chip_colour_of_rgb(std::uint32_t{rgb.r} | std::uint32_t{rgb.g} << 8 | std::uint32_t{rgb.b} << 16);
}

}  // namespace

ChipColour chip_colour_of_rgb(std::uint32_t packed) {
    const float r = static_cast<float>(packed & 0xff) / 255.0f;
    const float g = static_cast<float>(packed >> 8 & 0xff) / 255.0f;
    const float b = static_cast<float>(packed >> 16 & 0xff) / 255.0f;
    const float high = std::max({r, g, b});
    const float low = std::min({r, g, b});
    ChipColour chip;
    chip.l = (high + low) / 2.0f;
    const float range = high - low;
    if (range <= 0.0f) return chip;
    chip.s = chip.l > 0.5f ? range / (2.0f - high - low) : range / (high + low);
    float sixths = 0.0f;
    if (high == r)
        sixths = (g - b) / range + (g < b ? 6.0f : 0.0f);
    else if (high == g)
        sixths = (b - r) / range + 2.0f;
    else
        sixths = (r - g) / range + 4.0f;
    chip.h = sixths / 6.0f;
    if (chip.h >= 1.0f) chip.h -= 1.0f;
    return chip;
}

std::optional<ChipColour> swatch_chip_colour(const std::optional<Paint>& paint, const SwatchBook& swatches) {
    if (!paint) return std::nullopt;
    if (const Solid* solid = std::get_if<Solid>(&*paint))
        return screen_chip(
            color_management::tint_color(resolve_swatch_color(swatches, solid->color), solid->tint));
    if (const Gradient* gradient = std::get_if<Gradient>(&*paint)) {
        if (gradient->stops.empty()) return std::nullopt;
        return screen_chip(resolve_swatch_color(swatches, gradient->stops.front().color));
    }
    return std::nullopt;
}

}  // namespace quirel_app::editor::bars
