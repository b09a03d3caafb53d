#pragma once

#include <optional>

#include "geometry/path.hpp"
#include "layout/model/item.hpp"

namespace layout::model {

// The outline of a shape within its bounds, in item coordinates. No shape is a rectangle; a rectangle is
// rounded when the radius is above 0 (limited to half the shorter side); ellipses are cubic arcs within 0.1;
// polygons have 3 to 100 sides, the first vertex straight up; a path is returned unchanged.
geometry::Path frame_shape_path(const std::optional<Shape>& shape, const Rect& bounds, double corner_radius);

}  // namespace layout::model
