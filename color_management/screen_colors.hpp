#pragma once

#include "color_management/color_convert.hpp"
#include "layout/model/color.hpp"

namespace color_management {

// The process-wide converter for screen colours, built once.
const ColorConverter& screen_converter();

// A document colour as sRGB bytes on screen, remembered per colour; black when it cannot be converted.
Rgb8 display_rgb(const layout::model::Color& color);

}  // namespace color_management
