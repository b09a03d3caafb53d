#pragma once

#include <cstdint>
#include <limits>
#include <memory>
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
// each tap, the first's weight four times and the second's, a channel each.
struct ShrinkColumns {
    std::size_t count = 0;
    std::vector<int> starts;
    std::vector<std::uint32_t> weights;
};

// The taps of every tile pixel along one axis, for a picture `source` pixels long drawn `drawn` long from
// `offset` into a tile `count` pixels long; across, also laid out in pairs. Made once for a geometry the
// canvas's tiles repeat: a Return's tiles share their size and phases, and making the taps for each took
// a tenth of filtering them.
struct ShrinkAxis {
    ShrinkTaps taps;
    ShrinkColumns pairs;  // across only
};
ShrinkAxis shrink_axis(int source, float drawn, float offset, int count, bool across);

// The tile pixels along an axis whose taps reach source pixels [from, to), as [first, second), empty
// when none.
std::pair<int, int> shrunk_span_reached(const ShrinkAxis& axis, int from, int to);

// What filtering tile rows [first, last) and, in them, columns [left, right) takes: the axes, and the
// source columns [from, to) read. `left` is on a pair's first column, so the filter may write a column
// either side of the range asked for, with what a whole filter gives there.
struct ShrinkPlan {
    int width = 0, height = 0;
    int first = 0, last = 0;
    int left = 0, right = 0;
    int from = 0, to = 0;
    std::shared_ptr<const ShrinkAxis> rows, columns;
};
ShrinkPlan shrink_plan(std::shared_ptr<const ShrinkAxis> rows, std::shared_ptr<const ShrinkAxis> columns,
                       int first, int last, int left = 0, int right = std::numeric_limits<int>::max());
// The same for a picture drawn as below, with axes of its own.
ShrinkPlan shrink_plan(const Image& image, Size size, Point offset, int width, int height, int first,
                       int last, int left = 0, int right = std::numeric_limits<int>::max());

// Tile rows [first, last) of `out` (the whole tile, `width` × `height`) filtered from `image`; the other rows
// are left as they are, so bands of one tile can be filtered side by side.
void shrink_picture_band(const Image& image, Size size, Point offset, int width, int height, int first,
                         int last, std::vector<std::uint32_t>& out, ShrinkScratch& scratch);
// The same with the taps made already; rows outside the plan's, and columns outside it but for a pair's
// other one, are left alone.
void shrink_picture_band(const Image& image, const ShrinkPlan& plan, int first, int last,
                         std::vector<std::uint32_t>& out, ShrinkScratch& scratch);

}  // namespace gui
