#include "gui/level_stroke.hpp"

#include <algorithm>
#include <cmath>

namespace gui {

namespace {

// Cairo's grid: coordinates in 1/256 pixel, rounded to the nearest.
std::int64_t on_grid(double v) {
    return static_cast<std::int64_t>(std::nearbyint(v * 256));
}

// The first pixel a grid coordinate lies in, and the one after the last a span ending there reaches.
int pixel_at(std::int64_t v) {
    return static_cast<int>(v >> 8);
}
int pixel_after(std::int64_t v) {
    return static_cast<int>((v + 255) >> 8);
}

// How much of pixel `p`, in 1/256, the span [a, b) covers.
std::int64_t overlap(std::int64_t a, std::int64_t b, int p) {
    const std::int64_t start = std::int64_t{p} * 256;
    return std::max<std::int64_t>(0, std::min(b, start + 256) - std::max(a, start));
}

}  // namespace

std::optional<LevelStroke> level_stroke(const PathPrimitive& path) {
    const std::vector<Point>& p = path.points;
    if (!path.stroke_width || !(*path.stroke_width > 0)) return std::nullopt;
    for (const Point& point : p)
        if (!(std::fabs(point.x) < 1e6f && std::fabs(point.y) < 1e6f)) return std::nullopt;
    LevelStroke stroke;
    stroke.half = on_grid(*path.stroke_width / 2.0);
    if (path.closed && p.size() == 4) {
        const bool across_first =
            p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
        const bool down_first = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
        if (!across_first && !down_first) return std::nullopt;
        stroke.ring = true;
    } else if (path.closed || p.size() != 2 || (p[0].x != p[1].x && p[0].y != p[1].y)) {
        return std::nullopt;
    }
    const Point a = p[0], b = p[p.size() == 4 ? 2 : 1];
    stroke.x0 = on_grid(std::min(a.x, b.x));
    stroke.x1 = on_grid(std::max(a.x, b.x));
    stroke.y0 = on_grid(std::min(a.y, b.y));
    stroke.y1 = on_grid(std::max(a.y, b.y));
    // A rectangle flat on the grid doubles back on itself, which cairo strokes otherwise; so does a
    // segment of no length.
    const bool flat = stroke.x0 == stroke.x1 || stroke.y0 == stroke.y1;
    if (stroke.ring ? flat : stroke.x0 == stroke.x1 && stroke.y0 == stroke.y1) return std::nullopt;
    if (stroke.half <= 0) return std::nullopt;
    return stroke;
}

namespace {

// The stroke's outer box, and the hole a rectangle's outline leaves (none when its sides meet).
struct Boxes {
    std::int64_t x0, y0, x1, y1;
    bool hole;
    std::int64_t hx0, hy0, hx1, hy1;
};

Boxes boxes_of(const LevelStroke& s) {
    const std::int64_t h = s.half;
    if (!s.ring) {
        // Butt ends: only across the segment does the width reach out.
        if (s.y0 == s.y1) return {s.x0, s.y0 - h, s.x1, s.y0 + h, false, 0, 0, 0, 0};
        return {s.x0 - h, s.y0, s.x0 + h, s.y1, false, 0, 0, 0, 0};
    }
    const bool hole = s.x1 - s.x0 > 2 * h && s.y1 - s.y0 > 2 * h;
    return {s.x0 - h, s.y0 - h, s.x1 + h, s.y1 + h, hole, s.x0 + h, s.y0 + h, s.x1 - h, s.y1 - h};
}

}  // namespace

std::array<std::pair<int, int>, 2> level_stroke_runs(const LevelStroke& stroke, int y) {
    const Boxes b = boxes_of(stroke);
    if (y < pixel_at(b.y0) || y >= pixel_after(b.y1)) return {};
    const std::pair<int, int> whole{pixel_at(b.x0), pixel_after(b.x1)};
    // A row wholly beside the hole is covered only at the sides, unless the hole lies within one pixel.
    const int left_end = pixel_after(b.hx0), right_start = pixel_at(b.hx1);
    if (!b.hole || overlap(b.hy0, b.hy1, y) < 256 || right_start < left_end) return {whole, {0, 0}};
    return {{{whole.first, left_end}, {right_start, whole.second}}};
}

std::uint8_t level_stroke_coverage(const LevelStroke& stroke, int x, int y) {
    const Boxes b = boxes_of(stroke);
    std::int64_t area = overlap(b.x0, b.x1, x) * overlap(b.y0, b.y1, y);
    if (b.hole) area -= overlap(b.hx0, b.hx1, x) * overlap(b.hy0, b.hy1, y);
    // Area in 1/65536 of a pixel to 0-255, as cairo's box rasteriser rounds it.
    const std::int64_t a = area >> 8;
    return static_cast<std::uint8_t>(a - (a >> 8));
}

}  // namespace gui
