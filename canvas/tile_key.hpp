#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>

namespace canvas {

// One 512-pixel square of the level-L grid, rendered for one view rotation (its bit pattern).
struct TileKey {
    std::int32_t level = 0;
    std::uint64_t rotation = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend auto operator<=>(const TileKey&, const TileKey&) = default;
};

// An inclusive range of columns and rows of one level.
struct TileRange {
    std::int32_t x0 = 0;
    std::int32_t x1 = 0;
    std::int32_t y0 = 0;
    std::int32_t y1 = 0;
    std::int64_t count() const { return (std::int64_t{x1} - x0 + 1) * (std::int64_t{y1} - y0 + 1); }
    bool contains(std::int32_t x, std::int32_t y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    friend bool operator==(const TileRange&, const TileRange&) = default;
};

// Drawn from the system once per process, so that the maps' layout cannot be predicted.
std::uint64_t tile_hash_seed();

struct TileKeyHash {
    std::size_t operator()(const TileKey& key) const;
};

// The level for a zoom and device scale: the power of two at or just above the screen resolution.
std::int32_t tile_level(double zoom, double device_scale);

}  // namespace canvas
