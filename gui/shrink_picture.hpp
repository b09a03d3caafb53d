#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "gui/scene.hpp"

namespace gui {

// `image` (premultiplied ARGB) drawn at `size`, no larger than it, with its corner `margin` whole pixels
// into a `width` × `height` tile: each tile pixel is the average of the picture's area it covers, so
// edges that fall inside a pixel are covered in part. Into `out`; `scratch` is working memory, kept by
// the caller so that a large buffer is not mapped afresh for every picture.
void shrink_picture(const Image& image, Size size, int margin, int width, int height,
                    std::vector<std::uint32_t>& out, std::vector<std::uint16_t>& scratch);

// `out` holds this tile filtered from a picture that differs from `image` only in source rows [top,
// bottom): those rows' tile rows are filtered again from `image`, and the rest kept. Returns the tile rows
// filtered, as [first, second).
std::pair<int, int> shrink_picture_rows(const Image& image, Size size, int margin, int width, int height, int top,
                         int bottom, std::vector<std::uint32_t>& out, std::vector<std::uint16_t>& scratch);

}  // namespace gui
