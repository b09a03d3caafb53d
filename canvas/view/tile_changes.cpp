#include "canvas/view/tile_changes.hpp"

#include <algorithm>
#include <cmath>

#include "canvas/pool/tile_job.hpp"

namespace canvas::view {

geometry::Rect tile_plane_box(const TileKey& key, std::uint32_t tile_size) {
    const auto to_tile = pool::tile_request(key, 0, tile_size).tile.transform.inverse();
    // Only a level beyond doubles' range has none; such a tile is taken to show everything.
    if (!to_tile) return {-INFINITY, -INFINITY, INFINITY, INFINITY};
    const double t = tile_size;
    return to_tile->apply(geometry::Rect{0, 0, t, t});
}

namespace {

// Past this many areas a tile is drawn whole.
constexpr std::size_t kMostRepairAreas = 32;

}  // namespace

pool::TileRepairs tile_repairs(const TileCache& cache, const pool::TileRepairs* earlier, std::uint64_t from,
                               std::span<const geometry::Rect> changed, std::uint32_t tile_size,
                               std::span<const layout::scene::MovedLines> moved) {
    pool::TileRepairs repairs;
    for (const auto& [key, entry] : cache.entries) {
        if (!entry.image || entry.generation > from) continue;
        const geometry::Rect box = tile_plane_box(key, tile_size);
        pool::TileRepair repair{entry.image, {}, {}};
        if (entry.generation == from)
            for (const layout::scene::MovedLines& lines : moved)
                if (lines.to.intersects(box)) repair.moved.push_back(lines);
        if (entry.generation < from) {
            const auto found = earlier ? earlier->find(key) : pool::TileRepairs::const_iterator{};
            if (!earlier || found == earlier->end() || found->second.image != entry.image) continue;
            repair.areas = found->second.areas;
        }
        for (const geometry::Rect& area : changed)
            if (area.intersects(box)) repair.areas.push_back(area);
        if (!repair.areas.empty() && repair.areas.size() <= kMostRepairAreas)
            repairs.emplace(key, std::move(repair));
    }
    return repairs;
}

void keep_unchanged_tiles(TileCache& cache, InFlight& in_flight, std::uint64_t from, std::uint64_t to,
                          std::span<const geometry::Rect> changed, std::uint32_t tile_size) {
    const auto unchanged = [&](const TileKey& key) {
        const geometry::Rect box = tile_plane_box(key, tile_size);
        return std::none_of(changed.begin(), changed.end(),
                            [&](const geometry::Rect& area) { return area.intersects(box); });
    };
    for (auto& [key, entry] : cache.entries)
        if (entry.generation == from && unchanged(key)) entry.generation = to;
    for (auto& [key, entry] : in_flight)
        if (entry.generation == from && unchanged(key)) entry.generation = to;
}

}  // namespace canvas::view
