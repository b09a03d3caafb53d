#pragma once

#include <optional>

#include "gui/geometry.hpp"

namespace gui {

// Where a window of `wanted` size opens: centred on the display with each side cut to the
// display's, or at the origin with its full size when there is no display. A given origin is
// kept, relative to the display.
Bounds place_window(Size wanted, std::optional<Bounds> display, std::optional<Point> origin = std::nullopt);

}  // namespace gui
