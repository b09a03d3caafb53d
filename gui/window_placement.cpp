#include "gui/window_placement.hpp"

#include <algorithm>

namespace gui {

Bounds place_window(Size wanted, std::optional<Bounds> display, std::optional<Point> origin) {
    if (!display) return {origin.value_or(Point{}), wanted};
    const Size size{std::min(wanted.width, display->size.width),
                    std::min(wanted.height, display->size.height)};
    if (origin) return {display->origin + *origin, size};
    return {{display->origin.x + (display->size.width - size.width) / 2,
             display->origin.y + (display->size.height - size.height) / 2},
            size};
}

}  // namespace gui
