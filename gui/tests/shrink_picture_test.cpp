#include "gui/shrink_picture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gui {
namespace {

// A picture of paper with dark runs, a seed apart in where they fall, and a little transparency.
Image page_like(int width, int height, std::uint32_t seed) {
    Image image{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const std::uint32_t v = (static_cast<std::uint32_t>(i) * 2654435761u + seed) >> 24;
        image.pixels[i] = (i / 7 + seed) % 3 ? 0xffffffffu : v < 40 ? 0x80402010u : 0xff202020u;
    }
    return image;
}

struct Placement {
    const char* name;
    Size size;
    Point offset;
};

// Between two zoom levels, at a place within a pixel, and shrunk by less than a quarter.
const Placement placements[] = {
    {"at the fitted zoom", {130.5f, 131}, {2, 2}},
    {"within a pixel", {120.25f, 97.75f}, {2.3f, 2.7f}},
    {"shrunk a little", {180, 170}, {2.5f, 2}},
};

int tile_side(float size, float offset) {
    return static_cast<int>(std::ceil(offset + size)) + 2;
}

// A tile filtered in bands, each from the taps made once for all of them or from its own, is the tile
// filtered whole.
TEST(ShrinkPicture, BandsGiveTheWholeTile) {
    const Image image = page_like(192, 190, 3);
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.name);
        const int width = tile_side(p.size.width, p.offset.x), height = tile_side(p.size.height, p.offset.y);
        ShrinkScratch scratch;
        std::vector<std::uint32_t> whole;
        shrink_picture(image, p.size, p.offset, width, height, whole, scratch);
        const ShrinkPlan plan = shrink_plan(image, p.size, p.offset, width, height, 0, height);
        std::vector<std::uint32_t> planned(whole.size(), 0), own(whole.size(), 0);
        for (int y = 0; y < height; y += 13) {
            shrink_picture_band(image, plan, y, std::min(y + 13, height), planned, scratch);
            shrink_picture_band(image, p.size, p.offset, width, height, y, y + 13, own, scratch);
        }
        EXPECT_EQ(planned, whole);
        EXPECT_EQ(own, whole);
    }
}

// A picture drawn again in a few rows, or in a few columns of them: filtering only the rows and columns they
// reach, over the copy of the picture before, gives the copy of the new one, wherever they are.
TEST(ShrinkPicture, TheRowsAndColumnsAnEditReachesAreAllThatChange) {
    const Image before = page_like(192, 190, 5);
    struct Edit {
        int top, bottom;
        int left = 0, right = 192;
    };
    const Edit edits[] = {{0, 3},         {57, 61},         {100, 190},         {189, 190},
                          {0, 190, 0, 9}, {40, 90, 60, 61}, {0, 190, 150, 192}, {10, 20, 191, 192}};
    for (const Placement& p : placements) {
        for (const Edit& e : edits) {
            SCOPED_TRACE(std::string(p.name) + ", rows " + std::to_string(e.top) + " to " +
                         std::to_string(e.bottom) + ", columns " + std::to_string(e.left) + " to " +
                         std::to_string(e.right));
            Image after = before;
            const Image other = page_like(192, 190, 11);
            for (int y = e.top; y < e.bottom; ++y)
                std::copy(other.pixels.begin() + y * 192 + e.left, other.pixels.begin() + y * 192 + e.right,
                          after.pixels.begin() + y * 192 + e.left);
            const int width = tile_side(p.size.width, p.offset.x),
                      height = tile_side(p.size.height, p.offset.y);
            ShrinkScratch scratch;
            std::vector<std::uint32_t> copy, fresh;
            shrink_picture(before, p.size, p.offset, width, height, copy, scratch);
            shrink_picture(after, p.size, p.offset, width, height, fresh, scratch);
            const auto down = std::make_shared<const ShrinkAxis>(
                shrink_axis(after.height, p.size.height, p.offset.y, height, false));
            const auto across = std::make_shared<const ShrinkAxis>(
                shrink_axis(after.width, p.size.width, p.offset.x, width, true));
            const auto [first, last] = shrunk_span_reached(*down, e.top, e.bottom);
            const auto [left, right] = shrunk_span_reached(*across, e.left, e.right);
            ASSERT_LT(first, last);
            ASSERT_LT(left, right);
            const ShrinkPlan plan = shrink_plan(down, across, first, last, left, right);
            shrink_picture_band(after, plan, first, last, copy, scratch);
            EXPECT_EQ(copy, fresh);
        }
    }
}

}  // namespace
}  // namespace gui
