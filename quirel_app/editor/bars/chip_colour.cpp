#include "quirel_app/editor/bars/chip_colour.hpp"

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
    const auto channel = [&](int shift) { return static_cast<float>(packed >> shift & 0xff) / 255.0f; };
    return ui::to_hsla(gui::Rgba{channel(0), channel(8), channel(16), 1.0f});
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
