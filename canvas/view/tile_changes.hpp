#pragma once

#include <cstdint>
#include <span>

#include "canvas/pool/nudged_glyph.hpp"
#include "canvas/pool/tile_repair.hpp"
#include "canvas/tile_cache.hpp"
#include "geometry/rect.hpp"

namespace canvas::view {

// The part of the canvas plane a tile shows, in document points.
geometry::Rect tile_plane_box(const TileKey& key, std::uint32_t tile_size);

// Moves the tiles of generation `from`, cached or still rendering, that meet none of `changed` on to
// generation `to`: the new snapshot would draw them the same. A tile showing a `nudged` glyph that lands
// on another quarter pixel at its scale counts as meeting the glyph's box.
// The repairs that bring cached tiles up to a snapshot changed from generation `from` over `changed`:
// the tiles of `from` that meet a change, and older ones whose repair in `earlier` (up to `from`)
// started from the image they still hold, with the new changes added. Only a tile of `from` copies the
// `moved` lines it shows: an older one's image shows them as they were before that.
pool::TileRepairs tile_repairs(const TileCache& cache, const pool::TileRepairs* earlier, std::uint64_t from,
                               std::span<const geometry::Rect> changed, std::uint32_t tile_size,
                               std::span<const layout::scene::MovedLines> moved = {},
                               std::span<const pool::NudgedGlyph> nudged = {});

void keep_unchanged_tiles(TileCache& cache, InFlight& in_flight, std::uint64_t from, std::uint64_t to,
                          std::span<const geometry::Rect> changed, std::uint32_t tile_size,
                          std::span<const pool::NudgedGlyph> nudged = {});

}  // namespace canvas::view
