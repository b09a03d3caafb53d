#pragma once

#include <cstdint>
#include <limits>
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

// The same for the columns of a tile `width` wide that the picture's columns [left, right) reach.
std::pair<int, int> shrunk_columns_reached(const Image& image, Size size, Point offset, int width, int left,
                                           int right);

// For each tile pixel along an axis, the source pixels it covers and how much of it each one fills, in
// 1/65536ths: a pixel the picture covers whole gets weights summing to exactly 65536. The weights of all of
// an axis's pixels are kept in one list: a tile's worth of small lists cost more to make than the filter.
struct ShrinkTaps {
    struct Taps {
        int first = 0;
        std::uint32_t from = 0;  // into weights
        std::uint32_t count = 0;
    };
    std::vector<Taps> taps;
    std::vector<std::uint32_t> weights;
};

// The column taps laid out for filtering two tile pixels at once: each pixel's start at a source column,
// `starts`, and run `count` of them, those it does not cover weighing nothing; for each pair of pixels and
// each tap, the first's weight four times and the second's, a channel each. Columns [from, to) are those
// read.
struct ShrinkColumns {
    std::size_t count = 0;
    int from = 0, to = 0;
    std::vector<int> starts;
    std::vector<std::uint32_t> weights;
};

// The taps of a picture drawn as below, for tile rows [first, last) and columns [left, right) (every one
// by default): made once for all the bands of a tile filtered side by side, which would each make them again.
struct ShrinkPlan {
    int width = 0, height = 0;
    int first = 0, last = 0;
    int left = 0, right = 0;
    ShrinkTaps rows;        // the first is row `first`'s
    ShrinkColumns columns;  // the first is column `left`'s
};
ShrinkPlan shrink_plan(const Image& image, Size size, Point offset, int width, int height, int first,
                       int last, int left = 0, int right = std::numeric_limits<int>::max());

// Tile rows [first, last) of `out` (the whole tile, `width` × `height`) filtered from `image`; the other rows
// are left as they are, so bands of one tile can be filtered side by side.
void shrink_picture_band(const Image& image, Size size, Point offset, int width, int height, int first,
                         int last, std::vector<std::uint32_t>& out, ShrinkScratch& scratch);
// The same with the taps made already; rows and columns outside the plan's are left alone.
void shrink_picture_band(const Image& image, const ShrinkPlan& plan, int first, int last,
                         std::vector<std::uint32_t>& out, ShrinkScratch& scratch);

}  // namespace gui
