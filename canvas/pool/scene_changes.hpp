#pragma once

#include <optional>
#include <vector>

#include "geometry/rect.hpp"
#include "layout/scene/page_raster.hpp"

namespace canvas::pool {

// Where on the canvas plane `after` may draw other pixels than `before`: boxes in document points,
// none when everything may differ. Pages of a new scene that meet `near` are compared node by node
// (drawing their scenes now); other changed pages count whole, as far as a render may draw them.
std::optional<std::vector<geometry::Rect>> changed_areas(const layout::scene::TileSource& before,
                                                         const layout::scene::TileSource& after,
                                                         const geometry::Rect& near);

}  // namespace canvas::pool
