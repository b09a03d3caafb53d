#pragma once

#include <cstdint>
#include <span>

#include "canvas/tile_cache.hpp"
#include "geometry/rect.hpp"

namespace canvas::view {

// The part of the canvas plane a tile shows, in document points.
geometry::Rect tile_plane_box(const TileKey& key, std::uint32_t tile_size);

// Moves the tiles of generation `from`, cached or still rendering, that meet none of `changed` on to
// generation `to`: the new snapshot would draw them the same.
void keep_unchanged_tiles(TileCache& cache, InFlight& in_flight, std::uint64_t from, std::uint64_t to,
                          std::span<const geometry::Rect> changed, std::uint32_t tile_size);

}  // namespace canvas::view
