#pragma once

#include <optional>

#include "geometry/point.hpp"
#include "text_engine/path_measure.hpp"

namespace text_engine {

// The position along a text path nearest to a point, and the point's distance from the baseline there;
// the baseline lies `baseline_offset` from the path, on the side of (ty, -tx) for the tangent (tx, ty).
std::optional<PathPosition> nearest_point_on_path(const MeasuredPath& path, double baseline_offset,
                                                  geometry::Point point);

}  // namespace text_engine
