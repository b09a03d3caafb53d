#pragma once

#include <cstdint>
#include <vector>

#include "gui/scene.hpp"

namespace gui {

// `image` (premultiplied ARGB) drawn at `size`, no larger than it, with its corner `margin` whole pixels
// into a `width` × `height` tile: each tile pixel is the average of the picture's area it covers, so
// edges that fall inside a pixel are covered in part. Into `out`; `scratch` is working memory, kept by
// the caller so that a large buffer is not mapped afresh for every picture.
void shrink_picture(const Image& image, Size size, int margin, int width, int height,
                    std::vector<std::uint32_t>& out, std::vector<std::uint16_t>& scratch);

}  // namespace gui
