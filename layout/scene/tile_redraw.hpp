#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "layout/scene/page_raster.hpp"

namespace layout::scene {

// The tile as `render_canvas_tile` draws it, made from `base` (an earlier rendering, as words) by drawing
// again only the whole pixels under `areas` (tile pixels): for a tile that differs from it only there.
// Drawn into `buffer`'s memory, when it has room; when it comes out as `base`, nothing is copied and it
// says so.
std::optional<TilePixels> redraw_canvas_tile(const TileSource& source, const TileRequest& request,
                                             std::span<const std::uint32_t> base, std::span<const Rect> areas,
                                             const std::function<bool()>& is_cancelled,
                                             std::vector<std::uint32_t> buffer = {});

}  // namespace layout::scene
