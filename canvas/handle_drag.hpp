#pragma once

#include <cstdint>

#include "geometry/affine.hpp"
#include "geometry/point.hpp"
#include "geometry/rect.hpp"

namespace canvas {

// Selection handles run clockwise from the top left corner: 0 top left, 1 top, 2 top right, 3 right,
// 4 bottom right, 5 bottom, 6 bottom left, 7 left.

// The rectangle after dragging a handle to (x, y), in the item's coordinates: an edge handle moves its edge,
// a corner moves against the opposite corner, keeping the width to height ratio when asked. A handle above
// 7 acts as 0. The result is normalised.
geometry::Rect resize_rect_by_handle(const geometry::Rect& rect, std::uint8_t handle, bool keep_proportions,
                                     double x, double y);

enum class TransformMode : std::uint8_t { Turn = 0, Scale = 1, Slant = 2 };

// The linear map about `pivot` that the transform tool applies when dragged from `start` to `pointer`.
// Shift turns in 15 degree steps or scales uniformly.
geometry::Affine handle_drag_transform(TransformMode mode, bool shift, geometry::Point pivot,
                                       geometry::Point start, geometry::Point pointer);

}  // namespace canvas
