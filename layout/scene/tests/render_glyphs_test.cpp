#include "layout/scene/render_glyphs.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace layout::scene {
namespace {

using geometry::Affine;

SharedGlyphMask mask_of_width(std::int32_t width) {
    auto mask = std::make_shared<GlyphMask>();
    mask->width = width;
    return mask;
}

// Glyphs that differ in one part of their key each find their own mask, from the shared cache the first
// time and from the thread's own after: also those whose key does not fit in the thread's word.
TEST(RenderGlyphs, EachKeyFindsItsOwnMaskFirstFromTheCacheThenFromTheThread) {
    struct Key {
        std::uint64_t font;
        std::uint32_t glyph;
        std::uint8_t phase;
        Affine linear;
    };
    const Key keys[] = {
        {0, 7, 0, Affine::scale(0.01, -0.01)},
        {1, 7, 0, Affine::scale(0.01, -0.01)},
        {0, 8, 0, Affine::scale(0.01, -0.01)},
        {0, 7, 5, Affine::scale(0.01, -0.01)},
        {0, 7, 15, Affine::scale(0.01, -0.01)},
        {0, 7, 0, Affine::scale(0.02, -0.02)},
        {0, 7, 0, Affine{0.01, 0.001, 0, -0.01, 0, 0}},
        {std::uint64_t{1} << 40, 7, 0, Affine::scale(0.01, -0.01)},  // past the word's fields
        {0, 0xFFFFFFFFu, 0, Affine::scale(0.01, -0.01)},
    };
    RasterCache cache;
    for (std::size_t i = 0; i < std::size(keys); ++i)
        cache.store_mask(keys[i].font, keys[i].glyph, keys[i].linear, keys[i].phase,
                         mask_of_width(static_cast<std::int32_t>(i + 1)));
    RenderGlyphs glyphs;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < std::size(keys); ++i) {
            bool found = false;
            const GlyphMask* mask =
                glyphs.mask(cache, keys[i].font, keys[i].glyph, keys[i].linear, keys[i].phase, found);
            EXPECT_TRUE(found) << pass << " " << i;
            ASSERT_NE(mask, nullptr) << pass << " " << i;
            EXPECT_EQ(mask->width, static_cast<std::int32_t>(i + 1)) << pass << " " << i;
        }
    }
    bool found = true;
    EXPECT_EQ(glyphs.mask(cache, 0, 9, Affine::scale(0.01, -0.01), 0, found), nullptr);
    EXPECT_FALSE(found);
}

// A thread's renders share what the first took; another thread's start from the shared cache.
TEST(RenderGlyphs, ALeaseKeepsTheThreadsGlyphsForItsNextRender) {
    RasterCache cache;
    const Affine linear = Affine::scale(0.01, -0.01);
    cache.store_mask(0, 7, linear, 0, mask_of_width(3));
    bool found = false;
    {
        RasterCache::GlyphsLease lease = cache.lease_glyphs();
        EXPECT_NE(lease.glyphs().mask(cache, 0, 7, linear, 0, found), nullptr);
    }
    const auto kept = [&] {
        RasterCache::GlyphsLease lease = cache.lease_glyphs();
        return lease.glyphs().kept();
    };
    EXPECT_EQ(kept(), 1u);
    std::size_t elsewhere = 1;
    std::thread([&] { elsewhere = kept(); }).join();
    EXPECT_EQ(elsewhere, 0u);
}

}  // namespace
}  // namespace layout::scene
