#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "canvas/tile_key.hpp"
#include "gui/scene.hpp"

namespace canvas {

using TileImage = std::shared_ptr<const gui::Image>;

struct CacheEntry {
    TileKey key;
    TileImage image;
    std::uint64_t generation = 0;
    std::uint64_t bytes = 0;
    std::uint64_t last_used = 0;
};

inline constexpr std::uint64_t kTileCacheBudget = 536'870'912;

// Finished tiles under a byte budget, evicted least recently used first.
struct TileCache {
    std::unordered_map<TileKey, CacheEntry, TileKeyHash> entries;
    std::uint64_t budget = kTileCacheBudget;
    std::uint64_t bytes_used = 0;
    std::uint64_t use_clock = 0;
    std::vector<TileImage> images_to_release;
};

// A tile whose job still runs.
struct InFlightEntry {
    std::shared_ptr<std::atomic<bool>> cancel;
    std::uint64_t job_id = 0;
    std::uint64_t generation = 0;
};

using InFlight = std::unordered_map<TileKey, InFlightEntry, TileKeyHash>;

// What a job sends back; no image when it was cancelled or failed.
struct FinishedTile {
    TileImage image;
    std::uint64_t bytes = 0;
    std::uint64_t job_id = 0;
    TileKey key;
    std::uint64_t generation = 0;
};

// Counts as a use, hit or miss; ignores the generation.
TileImage cache_get(TileCache& cache, const TileKey& key);
// A look that is not a use.
const CacheEntry* cache_lookup(const TileCache& cache, const TileKey& key);
void insert_tile(TileCache& cache, InFlight& in_flight, FinishedTile tile);
std::vector<TileImage> take_images_to_release(TileCache& cache);
// Drops every tile `keep` refuses; their images go on the released list.
void drop_tiles(TileCache& cache, const std::function<bool(const TileKey&)>& keep);

}  // namespace canvas
