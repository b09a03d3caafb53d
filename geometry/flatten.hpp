#pragma once

#include <vector>

#include "geometry/path.hpp"
#include "geometry/point.hpp"

namespace geometry {

// One flattened subpath, its points in the direction the path travels. A closed polyline's last edge back to
// its first point is implied and its first point is not repeated at the end.
struct Polyline {
    std::vector<Point> points;
    bool closed = false;

    friend bool operator==(const Polyline&, const Polyline&) = default;
};

// The smallest tolerance honoured; finer ones, zero, negative and non-finite ones are raised to it.
inline constexpr double kMinFlattenTolerance = 1e-6;

// Straight-line approximation of the path whose points lie within `tolerance` of the curves, found by
// the parabola method (segments are spread so that each carries about the same error). Direction and
// subpath order are kept, so the result fills like the path under the non-zero winding rule.
std::vector<Polyline> flatten(const Path& path, double tolerance);

// The points after the start of one segment, ending with its end point.
void flatten_segment(const Segment& segment, double tolerance, std::vector<Point>& out);

}  // namespace geometry
