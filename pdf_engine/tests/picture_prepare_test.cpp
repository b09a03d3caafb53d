#include "pdf_engine/picture_prepare.hpp"

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstring>

#include "image_import/png_encode.hpp"
#include "pdf_engine/picture_encode.hpp"
#include "pdf_engine/picture_reduce.hpp"

namespace pdf_engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A 4 x 2 RGB JPEG: left half red, right half blue.
Bytes rgb_jpeg() {
    std::string rgb;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            rgb += x < 2 ? std::string("\xFF\x00\x00", 3) : std::string("\x00\x00\xFF", 3);
    return bytes_of(*encode_rgb_jpeg(rgb, 4, 2));
}

// The same JPEG with an EXIF block that asks for a quarter turn clockwise.
Bytes turned_jpeg() {
    const Bytes plain = rgb_jpeg();
    const unsigned char exif[] = {'E',  'x',  'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8,  // TIFF header
                                  0,    1,                                                  // one entry
                                  0x01, 0x12, 0,   3,   0, 0, 0,   1,   0, 6,  0, 0,        // orientation 6
                                  0,    0,    0,   0};
    Bytes out(plain.begin(), plain.begin() + 2);
    out.push_back(0xFF);
    out.push_back(0xE1);
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(sizeof exif + 2));
    out.insert(out.end(), exif, exif + sizeof exif);
    out.insert(out.end(), plain.begin() + 2, plain.end());
    return out;
}

Bytes cmyk_jpeg() {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 2;
    info.image_height = 2;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    unsigned char row[8] = {0, 255, 255, 255, 0, 255, 255, 255};
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

template <typename T>
Bytes png_of(std::vector<T> samples, std::uint32_t width, std::uint32_t height,
             image_import::ColourModel model, std::uint8_t extra) {
    image_import::PicturePixels pixels;
    pixels.samples = std::move(samples);
    pixels.width = width;
    pixels.height = height;
    pixels.colour_model = model;
    pixels.extra_channels = extra;
    return *image_import::convert_samples(pixels, {});
}

// A Radiance picture of 2 x 1 pixels: floating samples, one above the displayable range.
Bytes hdr_picture() {
    std::string text = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 2\n";
    text += std::string("\x80\x40\x00\x80", 4);  // (0.5, 0.25, 0)
    text += std::string("\x80\x80\x80\x82", 4);  // (2, 2, 2): clipped to white
    return bytes_of(text);
}

TEST(PicturePrepare, JpegPassesThroughOnlyWhenAllowed) {
    const Bytes jpeg = rgb_jpeg();
    const auto passed = prepare_pdf_image(jpeg, true);
    ASSERT_TRUE(passed);
    EXPECT_EQ(passed->kind, PdfImage::Kind::Jpeg);
    EXPECT_EQ(passed->jpeg_color, 3);
    EXPECT_EQ(*passed->data, jpeg);
    EXPECT_FALSE(passed->alpha);
    EXPECT_EQ(std::pair(passed->width, passed->height), std::pair(4u, 2u));

    const auto decoded = prepare_pdf_image(jpeg, false);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->kind, PdfImage::Kind::Rgb);
    ASSERT_EQ(decoded->data->size(), 4u * 2 * 3);
    EXPECT_GT((*decoded->data)[0], 200);  // red at the top left
    EXPECT_LT((*decoded->data)[2], 60);
}

TEST(PicturePrepare, TurnedJpegIsDecodedUpright) {
    const Bytes jpeg = turned_jpeg();
    const auto image = prepare_pdf_image(jpeg, true);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->kind, PdfImage::Kind::Rgb);
    EXPECT_EQ(std::pair(image->width, image->height), std::pair(2u, 4u));
    // A quarter turn clockwise puts the red left half at the top.
    EXPECT_GT((*image->data)[0], 200);
    EXPECT_LT((*image->data)[3 * 2 * 3 + 0], 60);
    EXPECT_EQ(image_dimensions(jpeg), std::pair(4u, 2u));
}

TEST(PicturePrepare, FourComponentJpegIsNeverPassedThrough) {
    const auto image = prepare_pdf_image(cmyk_jpeg(), true);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->kind, PdfImage::Kind::Rgb);
    EXPECT_EQ(image->data->size(), 2u * 2 * 3);
}

TEST(PicturePrepare, GrayAlphaIsKeptOnlyWhenSomePixelIsTransparent) {
    using image_import::ColourModel;
    const auto opaque = prepare_pdf_image(
        png_of(std::vector<std::uint8_t>{10, 255, 20, 255, 30, 255}, 3, 1, ColourModel::Gray, 1), true);
    ASSERT_TRUE(opaque);
    EXPECT_EQ(opaque->kind, PdfImage::Kind::Gray);
    EXPECT_EQ(*opaque->data, (Bytes{10, 20, 30}));
    EXPECT_FALSE(opaque->alpha);

    const auto faint = prepare_pdf_image(
        png_of(std::vector<std::uint8_t>{10, 255, 20, 254, 30, 255}, 3, 1, ColourModel::Gray, 1), true);
    ASSERT_TRUE(faint && faint->alpha);
    EXPECT_EQ(*faint->alpha, (Bytes{255, 254, 255}));
}

TEST(PicturePrepare, WideSamplesBecomeEightBit) {
    using image_import::ColourModel;
    const auto deep = prepare_pdf_image(
        png_of(std::vector<std::uint16_t>{65535, 0, 32768, 0, 65535, 257}, 2, 1, ColourModel::Rgb, 0), true);
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->kind, PdfImage::Kind::Rgb);
    EXPECT_EQ(*deep->data, (Bytes{255, 0, 128, 0, 255, 1}));

    const auto floating = prepare_pdf_image(hdr_picture(), true);
    ASSERT_TRUE(floating);
    EXPECT_EQ(floating->kind, PdfImage::Kind::Rgb);
    EXPECT_EQ(*floating->data, (Bytes{128, 64, 0, 255, 255, 255}));
    EXPECT_FALSE(floating->alpha);
}

TEST(PicturePrepare, BytesThatAreNoPicture) {
    const Bytes junk = bytes_of("this is not a picture at all");
    EXPECT_FALSE(prepare_pdf_image(junk, true));
    EXPECT_FALSE(image_dimensions(junk));
    Bytes cut = rgb_jpeg();
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(prepare_pdf_image(cut, false));
}

TEST(PictureReduce, LargePicturesFitWithinTheLimit) {
    struct Case {
        std::uint32_t width, height, fit_width, fit_height;
    };
    for (const Case& c : std::vector<Case>{{20000, 10000, 16000, 8000},
                                           {16000, 16000, 16000, 16000},
                                           {100, 40000, 40, 16000},
                                           {1, 100000, 1, 16000},
                                           {300, 200, 300, 200}}) {
        EXPECT_EQ(fitted_size(c.width, c.height, 16000), std::pair(c.fit_width, c.fit_height))
            << c.width << " x " << c.height;
    }
    // Area averaging: each output pixel is the mean of the source pixels it covers.
    const Bytes source = {0, 100, 200, 40, 0, 100, 200, 40, 10, 20, 30, 50};
    EXPECT_EQ(reduce_area_average(source, 2, 3, 2, 1, 1), (Bytes{73, 58}));
    EXPECT_EQ(reduce_area_average(Bytes{0, 30, 60}, 3, 1, 1, 2, 1), (Bytes{10, 50}));
}

}  // namespace
}  // namespace pdf_engine
