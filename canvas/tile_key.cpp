#include "canvas/tile_key.hpp"

#include <sys/random.h>

#include <algorithm>
#include <cmath>

namespace canvas {

namespace {

std::uint64_t mix(std::uint64_t h) {
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    return h ^ (h >> 31);
}

}  // namespace

std::uint64_t tile_hash_seed() {
    static const std::uint64_t seed = [] {
        std::uint64_t value = 0x9e3779b97f4a7c15ull;
        // Eight bytes come whole once the pool is ready; a failure leaves the fixed value.
        std::uint64_t drawn = 0;
        if (::getrandom(&drawn, sizeof drawn, 0) == static_cast<ssize_t>(sizeof drawn)) value = drawn;
        return value;
    }();
    return seed;
}

std::size_t TileKeyHash::operator()(const TileKey& key) const {
    static const std::uint64_t seed = tile_hash_seed();
    std::uint64_t h = mix(seed ^ static_cast<std::uint32_t>(key.level));
    h = mix(h ^ key.rotation);
    h = mix(h ^
            ((std::uint64_t{static_cast<std::uint32_t>(key.x)} << 32) | static_cast<std::uint32_t>(key.y)));
    return static_cast<std::size_t>(h);
}

std::int32_t tile_level(double zoom, double device_scale) {
    const double level = std::ceil(std::log2(zoom * device_scale) - 0.01);
    if (std::isnan(level)) return 0;
    return static_cast<std::int32_t>(std::clamp(level, -20.0, 12.0));
}

}  // namespace canvas
