#include "canvas/view/tile_changes.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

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

// The tile's box with a pixel round it: a glyph's mask may land a fraction of a pixel off the outline a
// change's box is made from, and so reach a tile its box only comes near.
geometry::Rect reached_box(const geometry::Rect& box, std::uint32_t tile_size) {
    return box.inflated((box.x1 - box.x0) / std::max<std::uint32_t>(tile_size, 1));
}

// What changed, with the box around the nudged glyphs: most tiles are far from them.
struct Changes {
    Changes(std::span<const geometry::Rect> changed, std::span<const pool::NudgedGlyph> nudged)
        : changed(changed), nudged(nudged) {
        for (const pool::NudgedGlyph& glyph : nudged) hull = hull ? hull->united(glyph.box) : glyph.box;
    }
    std::span<const geometry::Rect> changed;
    std::span<const pool::NudgedGlyph> nudged;
    std::optional<geometry::Rect> hull;
};

// The changes a tile shows: the areas that meet it, and the boxes of the nudged glyphs that meet it and
// land on another quarter pixel at its scale.
void add_changes_over(const TileKey& key, const geometry::Rect& box, std::uint32_t tile_size,
                      const Changes& changes, std::vector<geometry::Rect>& out) {
    const geometry::Rect reached = reached_box(box, tile_size);
    for (const geometry::Rect& area : changes.changed)
        if (area.intersects(reached)) out.push_back(area);
    if (!changes.hull || !changes.hull->intersects(reached)) return;
    const geometry::Affine to_tile = pool::tile_request(key, 0, tile_size).tile.transform;
    for (const pool::NudgedGlyph& glyph : changes.nudged)
        if (glyph.box.intersects(reached) && !pool::draws_alike(glyph, to_tile)) out.push_back(glyph.box);
}

// The rendering of the snapshot `from` of the tile `dy` rows from `key`, when the lines moved into `key`
// were drawn there: a repair copies them from it.
TileImage earlier_neighbour(const TileCache& cache, const TileKey& key, std::int32_t dy, std::uint64_t from,
                            std::span<const layout::scene::MovedLines> moved, std::uint32_t tile_size) {
    const TileKey beside{key.level, key.rotation, key.x, key.y + dy};
    const CacheEntry* entry = cache_lookup(cache, beside);
    if (!entry || !entry->image || entry->generation != from) return nullptr;
    const geometry::Rect box = tile_plane_box(beside, tile_size);
    const bool came_from_it = std::ranges::any_of(moved, [&](const layout::scene::MovedLines& lines) {
        return (lines.dy > 0) == (dy < 0) && lines.to.translated({0.0, -lines.dy}).intersects(box);
    });
    return came_from_it ? entry->image : nullptr;
}

}  // namespace

pool::TileRepairs tile_repairs(const TileCache& cache, const pool::TileRepairs* earlier, std::uint64_t from,
                               std::span<const geometry::Rect> changed, std::uint32_t tile_size,
                               std::span<const layout::scene::MovedLines> moved,
                               std::span<const pool::NudgedGlyph> nudged) {
    pool::TileRepairs repairs;
    const Changes changes(changed, nudged);
    for (const auto& [key, entry] : cache.entries) {
        if (!entry.image || entry.generation > from) continue;
        const geometry::Rect box = tile_plane_box(key, tile_size);
        pool::TileRepair repair{entry.image, {}, {}};
        if (entry.generation == from) {
            for (const layout::scene::MovedLines& lines : moved)
                if (lines.to.intersects(box)) repair.moved.push_back(lines);
            if (!repair.moved.empty()) {
                repair.above = earlier_neighbour(cache, key, -1, from, repair.moved, tile_size);
                repair.below = earlier_neighbour(cache, key, 1, from, repair.moved, tile_size);
            }
        }
        if (entry.generation < from) {
            const auto found = earlier ? earlier->find(key) : pool::TileRepairs::const_iterator{};
            if (!earlier || found == earlier->end() || found->second.image != entry.image) continue;
            repair.areas = found->second.areas;
        }
        add_changes_over(key, box, tile_size, changes, repair.areas);
        if (!repair.areas.empty() && repair.areas.size() <= kMostRepairAreas)
            repairs.emplace(key, std::move(repair));
    }
    return repairs;
}

void keep_unchanged_tiles(TileCache& cache, InFlight& in_flight, std::uint64_t from, std::uint64_t to,
                          std::span<const geometry::Rect> changed, std::uint32_t tile_size,
                          std::span<const pool::NudgedGlyph> nudged) {
    const Changes changes(changed, nudged);
    std::vector<geometry::Rect> over;
    const auto unchanged = [&](const TileKey& key) {
        over.clear();
        add_changes_over(key, tile_plane_box(key, tile_size), tile_size, changes, over);
        return over.empty();
    };
    for (auto& [key, entry] : cache.entries)
        if (entry.generation == from && unchanged(key)) entry.generation = to;
    for (auto& [key, entry] : in_flight)
        if (entry.generation == from && unchanged(key)) entry.generation = to;
}

}  // namespace canvas::view
