#pragma once

#include <optional>

#include "gui/color.hpp"
#include "layout/model/color.hpp"

namespace quirel_app::editor::bars {

// The colour a chip shows: hue as a fraction of a turn, saturation, lightness and alpha, 0..1.
struct ChipColour {
    float h = 0.0f;
    float s = 0.0f;
    float l = 0.0f;
    float a = 1.0f;
    friend bool operator==(const ChipColour&, const ChipColour&) = default;
    gui::Rgba rgba() const { return gui::hsla(h, s, l, a); }
};

// A solid paint's screen colour with its tint, a gradient's first stop untinted; none for no paint and
// for a gradient without stops.
std::optional<ChipColour> swatch_chip_colour(const std::optional<layout::model::Paint>& paint,
                                             const layout::model::SwatchBook& swatches);

// Red in the low byte, green in the next, blue in the third, as hue, saturation and lightness.
ChipColour chip_colour_of_rgb(std::uint32_t packed);

}  // namespace quirel_app::editor::bars
