#pragma once

#include <cstdint>
#include <vector>

#include "gui/scene.hpp"

namespace gui {

// `image` (premultiplied ARGB) drawn at `size`, no larger than it, with its corner `margin` whole pixels
// into a `width` × `height` tile: each tile pixel is the average of the picture's area it covers, so
// edges that fall inside a pixel are covered in part.
std::vector<std::uint32_t> shrink_picture(const Image& image, Size size, int margin, int width, int height);

}  // namespace gui
