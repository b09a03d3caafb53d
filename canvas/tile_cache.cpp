#include "canvas/tile_cache.hpp"

#include <algorithm>
#include <utility>

namespace canvas {

TileImage cache_get(TileCache& cache, const TileKey& key) {
    ++cache.use_clock;
    const auto it = cache.entries.find(key);
    if (it == cache.entries.end()) return nullptr;
    it->second.last_used = cache.use_clock;
    return it->second.image;
}

const CacheEntry* cache_lookup(const TileCache& cache, const TileKey& key) {
    const auto it = cache.entries.find(key);
    return it == cache.entries.end() ? nullptr : &it->second;
}

void insert_tile(TileCache& cache, InFlight& in_flight, FinishedTile tile) {
    // An entry of another job id belongs to a newer job for the same key. A snapshot that changed
    // nothing under the tile while it rendered has moved its entry on to that snapshot.
    if (const auto it = in_flight.find(tile.key); it != in_flight.end() && it->second.job_id == tile.job_id) {
        tile.generation = std::max(tile.generation, it->second.generation);
        in_flight.erase(it);
    }
    if (!tile.image) return;
    if (const CacheEntry* cached = cache_lookup(cache, tile.key);
        cached && cached->generation > tile.generation) {
        return;
    }
    const std::uint64_t last_used = ++cache.use_clock;
    std::vector<TileImage> released;
    if (auto node = cache.entries.extract(tile.key); !node.empty()) {
        cache.bytes_used -= node.mapped().bytes;
        released.push_back(std::move(node.mapped().image));
    }
    while (cache.bytes_used + tile.bytes > cache.budget && !cache.entries.empty()) {
        auto oldest = cache.entries.begin();
        for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it) {
            if (it->second.last_used < oldest->second.last_used) oldest = it;
        }
        cache.bytes_used -= oldest->second.bytes;
        released.push_back(std::move(oldest->second.image));
        cache.entries.erase(oldest);
    }
    cache.bytes_used += tile.bytes;
    cache.entries.emplace(
        tile.key, CacheEntry{tile.key, std::move(tile.image), tile.generation, tile.bytes, last_used});
    for (auto& image : released) cache.images_to_release.push_back(std::move(image));
}

void drop_tiles(TileCache& cache, const std::function<bool(const TileKey&)>& keep) {
    for (auto it = cache.entries.begin(); it != cache.entries.end();) {
        if (keep(it->first)) {
            ++it;
            continue;
        }
        cache.bytes_used -= it->second.bytes;
        cache.images_to_release.push_back(std::move(it->second.image));
        it = cache.entries.erase(it);
    }
}

std::vector<TileImage> take_images_to_release(TileCache& cache) {
    return std::exchange(cache.images_to_release, {});
}

}  // namespace canvas
