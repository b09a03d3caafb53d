#include "image_import/limits.hpp"

#include <gtest/gtest.h>

#include "image_import/tests/picture_tools.hpp"

namespace image_import {
namespace {

TEST(CheckPictureSize, ChecksRunInOrder) {
    const DecodeLimits limits;
    struct Case {
        std::uint64_t width, height, bytes;
        const char* expected;  // nullptr: passes
    };
    const Case cases[] = {
        {0, 10, 4, "the image has no pixels"},
        {10, 0, 4, "the image has no pixels"},
        {300001, 1, 4, "one side is longer than allowed"},
        {1, 300001, 4, "one side is longer than allowed"},
        {300000, 300000, 4, "more pixels than allowed"},
        {300000, 3000, 4, nullptr},
        {1000, 1000, 0xffffffffffffffff, "decoded pixels exceed the memory limit"},
    };
    for (const Case& c : cases) {
        auto checked = check_picture_size(c.width, c.height, c.bytes, limits);
        if (!c.expected) {
            EXPECT_TRUE(checked.has_value()) << c.width << "x" << c.height;
        } else {
            ASSERT_FALSE(checked.has_value()) << c.width << "x" << c.height;
            EXPECT_EQ(checked.error(), PictureError::message(c.expected));
        }
    }
}

TEST(CheckPictureSize, ByteLimitIsTheSmallerOfTheCallersAndAQuarterOfMemory) {
    DecodeLimits limits;
    limits.max_decoded_bytes = 1000;
    EXPECT_TRUE(check_picture_size(10, 25, 4, limits).has_value());
    EXPECT_FALSE(check_picture_size(10, 26, 4, limits).has_value());
    limits.max_decoded_bytes = ~std::uint64_t{0};
    EXPECT_LT(memory_cap(limits), limits.max_decoded_bytes);
}

TEST(DropOversizedMetadata, KeepsBlocksOfExactlyTheLimit) {
    PictureMetadata metadata;
    metadata.icc_profile = Bytes(16);
    metadata.exif = Bytes(17);
    metadata.xmp = Bytes(3);
    drop_oversized_metadata(metadata, 16);
    EXPECT_TRUE(metadata.icc_profile.has_value());
    EXPECT_FALSE(metadata.exif.has_value());
    EXPECT_TRUE(metadata.xmp.has_value());
    EXPECT_FALSE(metadata.iptc.has_value());
}

}  // namespace
}  // namespace image_import
