#pragma once

#include <optional>

#include "gui/color.hpp"
#include "layout/model/color.hpp"
#include "ui/color_math.hpp"

namespace quirel_app::editor::bars {

// The colour a chip shows: hue as a fraction of a turn, saturation, lightness and alpha, 0..1.
using ChipColour = ui::Hsla;

// A solid paint's screen colour with its tint, a gradient's first stop untinted; none for no paint and
// for a gradient without stops.
std::optional<ChipColour> swatch_chip_colour(const std::optional<layout::model::Paint>& paint,
                                             const layout::model::SwatchBook& swatches);

// Red in the low byte, green in the next, blue in the third, as hue, saturation and lightness.
ChipColour chip_colour_of_rgb(std::uint32_t packed);

}  // namespace quirel_app::editor::bars
