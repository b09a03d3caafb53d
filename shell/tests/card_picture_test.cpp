#include "shell/card_picture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pdf_engine/picture_encode.hpp"
#include "shell/tests/png_fixture.hpp"

namespace shell {
namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(DecodePicture, OnlyPngAndJpegWithinTheLimitsAndAtMost480) {
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        int width, height;  // 0: none
    };
    auto padded = testing::png_of(20, 10);
    padded.resize(16777216, 0);
    auto over = padded;
    over.push_back(0);
    const std::string jpeg =
        pdf_engine::encode_rgb_jpeg(std::string(600 * 300 * 3, '\x40'), 600, 300).value();
    const Case cases[] = {
        {"a JPEG", bytes_of(jpeg), 480, 240},
        {"a 16 MiB picture", padded, 20, 10},
        {"one byte more", over, 0, 0},
        {"1000 × 500", testing::png_of(1000, 500), 480, 240},
        {"300 × 200 keeps its size", testing::png_of(300, 200), 300, 200},
        {"9000 × 10 is too wide", testing::png_of(9000, 10), 0, 0},
        {"GIF", bytes_of("GIF89a\x01\x00\x01\x00\x00\x00\x00;"), 0, 0},
        {"WebP", bytes_of(std::string("RIFF\x1a\0\0\0WEBPVP8L", 16)), 0, 0},
        {"unknown", bytes_of("hello, world"), 0, 0},
        {"a PNG cut short", std::vector<std::uint8_t>(padded.begin(), padded.begin() + 40), 0, 0},
        {"empty", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = decode_picture(c.bytes);
        if (c.width == 0) {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
    }
}

TEST(DecodePicture, PixelsComeOutInBlueGreenRedAlphaOrder) {
    const auto image = decode_picture(testing::png_of(2, 2, 0xFF0000FF));
    ASSERT_NE(image, nullptr);
    std::uint8_t bytes[4];
    std::memcpy(bytes, &image->pixels[0], 4);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0x00);
    EXPECT_EQ(bytes[2], 0xFF);
    EXPECT_EQ(bytes[3], 0xFF);
}

}  // namespace
}  // namespace shell
