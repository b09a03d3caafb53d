#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "gui/scene.hpp"

namespace gui {

// `image` (premultiplied ARGB) drawn at `size`, no larger than it, with its corner at `offset` (in pixels,
// whole or not) in a `width` × `height` tile: each tile pixel is the average of the picture's area it
// covers, so edges that fall inside a pixel are covered in part. Into `out`; `scratch` is working memory
// the caller may keep.
void shrink_picture(const Image& image, Size size, Point offset, int width, int height,
                    std::vector<std::uint32_t>& out, ShrinkScratch& scratch);

// The rows of such a tile, `height` high, that the picture's rows [top, bottom) reach, as [first, second),
// empty when none: where a picture drawn again in a few rows needs its tile filtered anew.
std::pair<int, int> shrunk_rows_reached(const Image& image, Size size, Point offset, int height, int top,
                                        int bottom);

// Tile rows [first, last) of `out` (the whole tile, `width` × `height`) filtered from `image`; the other rows
// are left as they are, so bands of one tile can be filtered side by side.
void shrink_picture_band(const Image& image, Size size, Point offset, int width, int height, int first,
                         int last, std::vector<std::uint32_t>& out, ShrinkScratch& scratch);

}  // namespace gui
