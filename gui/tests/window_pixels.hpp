#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gui::testing {

// The window's pixels as the X server holds them now, 0xRRGGBB row by row; empty when they cannot be read.
std::vector<std::uint32_t> window_pixels(const std::string& display, unsigned long window, int width,
                                         int height);

}  // namespace gui::testing
