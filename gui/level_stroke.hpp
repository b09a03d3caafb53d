#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "gui/scene.hpp"

namespace gui {

// A stroke cairo draws as boxes: the outline of a level rectangle, or one level or upright segment, mitred,
// with its corners on cairo's grid of 1/256 pixel. Cairo covers each pixel by the area of the stroke in it,
// so drawn by hand it gives cairo's pixels without cairo's set-up for each path, which was most of the
// canvas's outlines.
struct LevelStroke {
    std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the path's corners, x0 < x1 or y0 < y1
    std::int64_t half = 0;                        // half the width
    bool ring = false;                            // a rectangle's outline, else a segment
};

// The path as such a stroke; none when it is not one, or lies too far out to count in 1/256 pixels.
std::optional<LevelStroke> level_stroke(const PathPrimitive& path);

// The pixels of row `y` the stroke covers, as up to two runs [first, second) (empty ones are {0, 0}): the
// whole row, or a rectangle's two sides.
std::array<std::pair<int, int>, 2> level_stroke_runs(const LevelStroke& stroke, int y);

// How much of pixel (x, y) the stroke covers, 0 to 255, rounded as cairo rounds.
std::uint8_t level_stroke_coverage(const LevelStroke& stroke, int x, int y);

}  // namespace gui
