#include "image_import/png_encode.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "image_import/decode_image.hpp"
#include "image_import/exif_orientation.hpp"
#include "image_import/tests/picture_tools.hpp"
#include "image_import/tests/psd_builder.hpp"

namespace image_import {
namespace {

// Encodes and reads the PNG back through the decoder.
DecodedPicture round_trip(const PicturePixels& pixels, const PictureMetadata& metadata = {}) {
    auto png = convert_samples(pixels, metadata);
    EXPECT_TRUE(png) << (png ? "" : png.error().to_string());
    auto decoded = decode_image(*png, SniffedFormat::Png, {});
    EXPECT_TRUE(decoded) << (decoded ? "" : decoded.error().to_string());
    return *decoded;
}

TEST(ConvertSamples, IntegerSamplesKeepTheirValues) {
    const PicturePixels rgba{std::vector<std::uint8_t>{1, 2, 3, 4, 250, 251, 252, 253}, 2, 1, 1,
                             ColourModel::Rgb};
    const DecodedPicture narrow = round_trip(rgba);
    EXPECT_EQ(narrow.pixels.samples, rgba.samples);
    EXPECT_EQ(narrow.pixels.extra_channels, 1);

    const PicturePixels grey{std::vector<std::uint16_t>{0, 1, 65534, 40000}, 2, 2, 0, ColourModel::Gray};
    const DecodedPicture wide = round_trip(grey);
    EXPECT_EQ(wide.pixels.samples, grey.samples);
    EXPECT_EQ(wide.pixels.colour_model, ColourModel::Gray);
}

TEST(ConvertSamples, FloatsAreClampedIntoSixteenBits) {
    const PicturePixels rgb{std::vector<float>{0.5f, -0.2f, 1.7f}, 1, 1, 0, ColourModel::Rgb};
    EXPECT_EQ(round_trip(rgb).pixels.samples, (SampleBuffer{std::vector<std::uint16_t>{32768, 0, 65535}}));
    // Half floats: 1.0, 0.5, a subnormal (rounds to 0), infinity.
    const PicturePixels halves{std::vector<F16>{{0x3c00}, {0x3800}, {0x0001}, {0x7c00}}, 2, 1, 1,
                               ColourModel::Gray};
    EXPECT_EQ(round_trip(halves).pixels.samples,
              (SampleBuffer{std::vector<std::uint16_t>{65535, 32768, 0, 65535}}));
    EXPECT_TRUE(std::isinf(half_to_float(0x7c00)));
    EXPECT_TRUE(std::isnan(half_to_float(0x7e00)));
    EXPECT_FLOAT_EQ(half_to_float(0x0001), std::ldexp(1.0f, -24));
}

TEST(ConvertSamples, ExtraChannelsBeyondTheFirstAreDropped) {
    const PicturePixels grey{std::vector<std::uint8_t>{10, 20, 30, 40, 50, 60}, 2, 1, 2, ColourModel::Gray};
    const DecodedPicture out = round_trip(grey);
    EXPECT_EQ(out.pixels.samples, (SampleBuffer{std::vector<std::uint8_t>{10, 20, 40, 50}}));
    EXPECT_EQ(out.pixels.extra_channels, 1);
}

TEST(ConvertSamples, CmykAndLabAreRefused) {
    for (ColourModel model : {ColourModel::Cmyk, ColourModel::Lab}) {
        const PicturePixels pixels{std::vector<std::uint8_t>(4), 1, 1, 0, model};
        EXPECT_EQ(convert_samples(pixels, {}).error(),
                  PictureError::encode("convert the image to RGB or grayscale first"));
    }
}

TEST(ConvertSamples, EmbedsTheProfileAndAnUprightExifBlock) {
    PictureMetadata metadata;
    metadata.exif =
        testing::Writer().text("MM").u16(42).u32(8).u16(1).u16(274).u16(3).u32(1).u16(6).u16(0).u32(0).bytes;
    const PicturePixels pixels{std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}, 2, 1, 0, ColourModel::Rgb};
    const DecodedPicture out = round_trip(pixels, metadata);
    ASSERT_TRUE(out.exif);
    EXPECT_EQ(exif_orientation(*out.exif), 1);
    EXPECT_EQ(out.pixels.width, 2u);  // not turned on the way back
}

}  // namespace
}  // namespace image_import
