#include <gtest/gtest.h>

#include <cmath>

#include "canvas/tile_cache.hpp"

namespace canvas {
namespace {

TEST(TileLevel, IsThePowerOfTwoAtOrJustAboveTheScreen) {
    struct Case {
        double zoom, scale;
        std::int32_t level;
    };
    const Case cases[] = {
        {1, 2, 1},      {1.005, 1, 0}, {1.5, 1, 1},  {0.01, 1, -6}, {128, 2, 8},
        {1e-9, 1, -20}, {1, 1, 0},     {0.5, 1, -1}, {1e9, 1, 12},  {NAN, 1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(tile_level(c.zoom, c.scale), c.level) << c.zoom << " × " << c.scale;
}

constexpr std::uint64_t kMiB = 1 << 20;

TileImage image() {
    return std::make_shared<const gui::Image>();
}

FinishedTile tile(TileKey key, std::uint64_t generation, std::uint64_t job_id = 0,
                  std::uint64_t bytes = kMiB) {
    return {image(), bytes, job_id, key, generation};
}

TEST(TileCache, AnOlderGenerationArrivingLaterIsDropped) {
    TileCache cache;
    InFlight in_flight;
    const TileKey key{0, 0, 3, 4};
    insert_tile(cache, in_flight, tile(key, 5));
    const TileImage newer = cache.entries.at(key).image;
    insert_tile(cache, in_flight, tile(key, 4));
    EXPECT_EQ(cache.entries.at(key).generation, 5);
    EXPECT_EQ(cache.entries.at(key).image, newer);
    EXPECT_EQ(cache.bytes_used, kMiB);
    // The same generation replaces, and the bytes stay right.
    insert_tile(cache, in_flight, tile(key, 5, 0, 2 * kMiB));
    EXPECT_NE(cache.entries.at(key).image, newer);
    EXPECT_EQ(cache.bytes_used, 2 * kMiB);
    EXPECT_EQ(take_images_to_release(cache).size(), 1u);
    EXPECT_TRUE(cache.images_to_release.empty());
}

TEST(TileCache, AFullBudgetEvictsExactlyTheLeastRecentlyUsed) {
    TileCache cache;
    InFlight in_flight;
    for (std::int32_t i = 0; i < 511; ++i) insert_tile(cache, in_flight, tile({0, 0, i, 0}, 1));
    // Touch the first so that the second becomes the oldest.
    ASSERT_TRUE(cache_get(cache, {0, 0, 0, 0}));
    insert_tile(cache, in_flight, tile({0, 0, 600, 0}, 1));
    EXPECT_EQ(cache.entries.size(), 512u);
    EXPECT_TRUE(cache.images_to_release.empty());
    insert_tile(cache, in_flight, tile({0, 0, 601, 0}, 1));
    EXPECT_EQ(cache.entries.size(), 512u);
    EXPECT_EQ(cache.bytes_used, 512 * kMiB);
    EXPECT_FALSE(cache_lookup(cache, {0, 0, 1, 0}));
    EXPECT_TRUE(cache_lookup(cache, {0, 0, 0, 0}));
    EXPECT_EQ(cache.images_to_release.size(), 1u);
}

TEST(TileCache, ATileLargerThanTheBudgetEntersAnEmptiedCache) {
    TileCache cache;
    cache.budget = 3 * kMiB;
    InFlight in_flight;
    insert_tile(cache, in_flight, tile({0, 0, 0, 0}, 1));
    insert_tile(cache, in_flight, tile({0, 0, 1, 0}, 1, 0, 5 * kMiB));
    EXPECT_EQ(cache.entries.size(), 1u);
    EXPECT_EQ(cache.bytes_used, 5 * kMiB);
}

TEST(TileCache, OnlyItsOwnJobClearsAnInFlightEntry) {
    TileCache cache;
    InFlight in_flight;
    const TileKey key{1, 0, 0, 0};
    in_flight[key] = {std::make_shared<std::atomic<bool>>(false), 7, 2};
    // The old job's tile still enters the cache but leaves the newer job's entry.
    insert_tile(cache, in_flight, tile(key, 1, 3));
    EXPECT_TRUE(in_flight.contains(key));
    EXPECT_TRUE(cache_lookup(cache, key));
    // A cancelled job's message clears its entry and adds nothing.
    const TileKey other{1, 0, 5, 5};
    in_flight[other] = {std::make_shared<std::atomic<bool>>(true), 8, 2};
    insert_tile(cache, in_flight, {nullptr, 0, 8, other, 2});
    EXPECT_FALSE(in_flight.contains(other));
    EXPECT_FALSE(cache_lookup(cache, other));
}

TEST(TileCache, GetCountsAUseHitOrMissAndLookupDoesNot) {
    TileCache cache;
    InFlight in_flight;
    insert_tile(cache, in_flight, tile({0, 0, 0, 0}, 1));
    EXPECT_EQ(cache.use_clock, 1u);
    EXPECT_FALSE(cache_get(cache, {0, 0, 9, 9}));
    EXPECT_TRUE(cache_get(cache, {0, 0, 0, 0}));
    EXPECT_EQ(cache.use_clock, 3u);
    EXPECT_EQ(cache_lookup(cache, {0, 0, 0, 0})->last_used, 3u);
    EXPECT_EQ(cache.use_clock, 3u);
}

}  // namespace
}  // namespace canvas
