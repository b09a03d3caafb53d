#include <gtest/gtest.h>

#include "image_import/heif_road.hpp"

namespace image_import {
namespace {

TEST(Unpremultiply, EightBitRoundsAndLeavesOpaqueAndClearPixelsAlone) {
    std::vector<std::uint8_t> samples = {64, 32, 128, 128, 10, 20, 30, 255, 5, 6, 7, 0, 200, 100, 0, 100};
    unpremultiply_rgba8(samples);
    EXPECT_EQ(samples,
              (std::vector<std::uint8_t>{128, 64, 255, 128, 10, 20, 30, 255, 5, 6, 7, 0, 255, 255, 0, 100}));
}

TEST(Unpremultiply, SixteenBitWorksInSinglePrecision) {
    std::vector<std::uint16_t> samples = {16384, 0, 32767, 32768, 1, 2, 3, 65535};
    unpremultiply_rgba16(samples);
    EXPECT_EQ(samples, (std::vector<std::uint16_t>{32768, 0, 65533, 32768, 1, 2, 3, 65535}));
}

}  // namespace
}  // namespace image_import
