#pragma once

#include <optional>
#include <vector>

#include "geometry/bezier.hpp"
#include "geometry/path.hpp"
#include "geometry/point.hpp"

namespace text_engine {

struct MeasuredSegment {
    geometry::Segment segment;
    double start = 0.0;   // length of the segments before it
    double length = 0.0;  // always above 1e-9
};

// A path cut into segments with their arc lengths, for placing text along it.
struct MeasuredPath {
    std::vector<MeasuredSegment> segments;
    double total_length = 0.0;
};

MeasuredPath measure_path(const geometry::Path& elements);

struct PathPoint {
    geometry::Point point;
    geometry::Point tangent;  // unit length
};

// The point and direction at a distance along the path; before the start and past the end the path
// runs on straight along its first and last tangent.
std::optional<PathPoint> point_at_length(const MeasuredPath& path, double distance);

struct PathPosition {
    double length = 0.0;    // along the path
    double distance = 0.0;  // from the point to the path
};

// The position along the path nearest to a point; of equally near segments the earlier wins.
std::optional<PathPosition> nearest_path_length(const std::vector<MeasuredSegment>& segments,
                                                geometry::Point point);

}  // namespace text_engine
