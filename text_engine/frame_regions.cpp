#include "text_engine/frame_regions.hpp"

#include <algorithm>
#include <cmath>

#include "geometry/flatten.hpp"

namespace text_engine {
namespace {

constexpr double kCoordinateLimit = 100000000.0;
constexpr double kFlattenTolerance = 0.25;

float clamp_or(float value, float lo, float hi, float fallback) {
    return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}

bool within_limit(double v) {
    return v >= -kCoordinateLimit && v <= kCoordinateLimit;
}

}  // namespace

Polygon flatten_to_segments(const geometry::Path& path) {
    Polygon out;
    std::vector<geometry::Point> points;
    for (const auto& sub : geometry::subpaths(path)) {
        geometry::Point current = sub.start;
        for (const auto& segment : sub.segments) {
            points.clear();
            geometry::flatten_segment(segment, kFlattenTolerance, points);
            for (const auto& p : points) {
                out.push_back({current.x, current.y, p.x, p.y});
                current = p;
            }
        }
        if (current != sub.start) out.push_back({current.x, current.y, sub.start.x, sub.start.y});
    }
    return out;
}

std::vector<TextRegion> frame_column_regions(const std::vector<Frame>& frames) {
    std::vector<TextRegion> regions;
    for (std::size_t index = 0; index < frames.size(); ++index) {
        const Frame& frame = frames[index];
        double min_x = 0.0, min_y = 0.0, max_x = 0.0, max_y = 0.0;
        std::optional<Polygon> shape;
        if (const auto* rect = std::get_if<FrameRect>(&frame.shape)) {
            min_x = std::min(rect->x0, rect->x1);
            max_x = std::max(rect->x0, rect->x1);
            min_y = std::min(rect->y0, rect->y1);
            max_y = std::max(rect->y0, rect->y1);
        } else {
            const auto& path = std::get<geometry::Path>(frame.shape);
            auto box = geometry::path_bounds(path);
            if (!box) continue;
            min_x = box->x0, min_y = box->y0, max_x = box->x1, max_y = box->y1;
            shape = flatten_to_segments(path);
        }
        double inset = clamp_or(frame.inset, 0.0f, 100000000.0f, 0.0f);
        double left = min_x + inset;
        double right = max_x - inset;
        double top = min_y + inset;
        double bottom = max_y - inset;
        if (!(within_limit(left) && within_limit(right) && within_limit(top) && within_limit(bottom)))
            continue;
        if (!(right - left > 0.0) || !(bottom > top || frame.auto_height)) continue;

        std::vector<Polygon> wraps;
        for (const auto& exclusion : frame.exclusions) {
            auto box = geometry::path_bounds(exclusion);
            if (!box || !within_limit(box->x0) || !within_limit(box->x1) || !within_limit(box->y0) ||
                !within_limit(box->y1))
                continue;
            wraps.push_back(flatten_to_segments(exclusion));
        }
        std::uint32_t n = frame.columns == 0 ? 1 : frame.columns;
        double gutter = clamp_or(frame.gutter, 0.0f, 100000000.0f, 0.0f);
        double width = std::max((right - left - (n - 1) * gutter) / n, 1.0);
        bool rectangle = std::holds_alternative<FrameRect>(frame.shape);
        for (std::uint32_t k = 0; k < n; ++k) {
            double x0 = left + k * (width + gutter);
            if (!std::isfinite(x0 + width)) break;
            TextRegion region;
            region.wrap_polygons = wraps;
            region.shape_polygon = shape;
            region.frame = index;
            region.column = k;
            region.baseline_grid = frame.baseline_grid;
            region.x0 = static_cast<float>(x0);
            region.x1 = static_cast<float>(x0 + width);
            region.top = static_cast<float>(top);
            region.bottom = frame.auto_height && rectangle ? INFINITY : static_cast<float>(bottom);
            regions.push_back(std::move(region));
        }
    }
    return regions;
}

std::vector<ColumnRect> frame_column_rects(const std::vector<Frame>& frames) {
    std::vector<ColumnRect> out;
    for (const auto& region : frame_column_regions(frames)) {
        out.push_back({region.frame, region.column, region.x0, region.top, region.x1, region.bottom});
    }
    return out;
}

}  // namespace text_engine
