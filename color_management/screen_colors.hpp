#pragma once

#include <cstddef>

#include "color_management/color_convert.hpp"
#include "layout/model/color.hpp"

namespace color_management {

// The process-wide converter for screen colours, built once.
const ColorConverter& screen_converter();

// A document colour as sRGB bytes on screen: RGB directly, other models through colour management,
// black when that fails. Remembered per tinted colour for the life of the process; callable from any
// thread.
Rgb8 display_rgb(const layout::model::Color& color);

// Colours remembered by display_rgb; for tests of its bound.
std::size_t remembered_screen_colors();

inline constexpr std::size_t kMostScreenColors = 100000;

}  // namespace color_management
