#include <gtest/gtest.h>

#include <fstream>

#include "image_import/decode_image.hpp"
#include "image_import/sniff.hpp"
#include "image_import/tests/picture_tools.hpp"
#include "image_import/tests/reference_picture.hpp"

namespace image_import {
namespace {

using testing::ReferencePicture;
using testing::ToolFolder;

enum class Kind { U8, U16, F32 };

struct FileCase {
    const char* name;
    unsigned channels;
    unsigned bits;
    const char* command;  // makes out.* from ref.pam
    const char* file;
    SniffedFormat format;
    ColourModel model;
    std::uint8_t extra;
    Kind kind;
    double tolerance;
};

// Each picture is made by the tools from the same reference, then decoded and compared.
const FileCase file_cases[] = {
    {"png-grey8", 1, 8, "convert ref.pam -define png:color-type=0 -depth 8 out.png", "out.png",
     SniffedFormat::Png, ColourModel::Gray, 0, Kind::U8, 0.002},
    {"png-greyalpha8", 2, 8, "convert ref.pam -define png:color-type=4 -depth 8 out.png", "out.png",
     SniffedFormat::Png, ColourModel::Gray, 1, Kind::U8, 0.002},
    {"png-rgb8", 3, 8, "convert ref.pam PNG24:out.png", "out.png", SniffedFormat::Png, ColourModel::Rgb, 0,
     Kind::U8, 0.002},
    {"png-rgba8", 4, 8, "convert ref.pam PNG32:out.png", "out.png", SniffedFormat::Png, ColourModel::Rgb, 1,
     Kind::U8, 0.002},
    {"png-grey16", 1, 16, "convert ref.pam -define png:color-type=0 -depth 16 out.png", "out.png",
     SniffedFormat::Png, ColourModel::Gray, 0, Kind::U16, 0.0001},
    {"png-rgba16", 4, 16, "convert ref.pam PNG64:out.png", "out.png", SniffedFormat::Png, ColourModel::Rgb, 1,
     Kind::U16, 0.0001},
    {"png-interlaced", 3, 8, "convert ref.pam -interlace PNG PNG24:out.png", "out.png", SniffedFormat::Png,
     ColourModel::Rgb, 0, Kind::U8, 0.002},
    {"jpeg-grey", 1, 8, "convert ref.pam -quality 100 out.jpg", "out.jpg", SniffedFormat::Jpeg,
     ColourModel::Gray, 0, Kind::U8, 0.03},
    {"jpeg-rgb", 3, 8, "convert ref.pam -quality 100 -sampling-factor 1x1 out.jpg", "out.jpg",
     SniffedFormat::Jpeg, ColourModel::Rgb, 0, Kind::U8, 0.05},
    {"tiff-grey8", 1, 8, "convert ref.pam -depth 8 out.tif", "out.tif", SniffedFormat::Tiff,
     ColourModel::Gray, 0, Kind::U8, 0.002},
    {"tiff-rgba8", 4, 8, "convert ref.pam -depth 8 out.tif", "out.tif", SniffedFormat::Tiff, ColourModel::Rgb,
     1, Kind::U8, 0.002},
    {"tiff-grey16", 1, 16, "convert ref.pam -depth 16 out.tif", "out.tif", SniffedFormat::Tiff,
     ColourModel::Gray, 0, Kind::U16, 0.0001},
    {"tiff-rgb16-zip", 3, 16, "convert ref.pam -depth 16 -compress zip out.tif", "out.tif",
     SniffedFormat::Tiff, ColourModel::Rgb, 0, Kind::U16, 0.0001},
    {"tiff-tiled", 3, 8, "convert ref.pam -depth 8 -define tiff:tile-geometry=16x16 out.tif", "out.tif",
     SniffedFormat::Tiff, ColourModel::Rgb, 0, Kind::U8, 0.002},
    {"webp-rgb", 3, 8, "convert ref.pam -define webp:lossless=true out.webp", "out.webp", SniffedFormat::WebP,
     ColourModel::Rgb, 0, Kind::U8, 0.002},
    {"webp-rgba", 4, 8, "convert ref.pam -define webp:lossless=true -define webp:exact=true out.webp",
     "out.webp", SniffedFormat::WebP, ColourModel::Rgb, 1, Kind::U8, 0.002},
    {"gif", 3, 8, "convert ref.pam out.gif", "out.gif", SniffedFormat::Gif, ColourModel::Rgb, 1, Kind::U8,
     0.002},
    {"heif-grey", 1, 8, "convert ref.pam -define png:color-type=0 ref.png && heif-enc -L ref.png -o out.heic",
     "out.heic", SniffedFormat::Heif, ColourModel::Rgb, 1, Kind::U8, 0.02},
    {"bmp-rgb", 3, 8, "convert ref.pam BMP3:out.bmp", "out.bmp", SniffedFormat::Bmp, ColourModel::Rgb, 0,
     Kind::U8, 0.002},
    {"bmp-rgba", 4, 8, "convert ref.pam BMP:out.bmp", "out.bmp", SniffedFormat::Bmp, ColourModel::Rgb, 1,
     Kind::U8, 0.002},
    {"tga-rgb", 3, 8, "convert ref.pam PNG24:ref.png && oiiotool ref.png -o out.tga", "out.tga",
     SniffedFormat::Tga, ColourModel::Rgb, 0, Kind::U8, 0.002},
    {"exr-rgb", 3, 16, "convert ref.pam -depth 16 ref.tif && oiiotool ref.tif -d half -o out.exr", "out.exr",
     SniffedFormat::OpenExr, ColourModel::Rgb, 0, Kind::F32, 0.001},
    {"exr-rgba", 4, 16, "convert ref.pam -depth 16 ref.tif && oiiotool ref.tif -d half -o out.exr", "out.exr",
     SniffedFormat::OpenExr, ColourModel::Rgb, 1, Kind::F32, 0.001},
    {"hdr", 3, 8, "convert ref.pam -depth 8 ref.tif && oiiotool ref.tif -o out.hdr", "out.hdr",
     SniffedFormat::RadianceHdr, ColourModel::Rgb, 0, Kind::F32, 0.01},
    {"heif-rgb", 3, 8,
     "convert ref.pam PNG24:ref.png && heif-enc -L -p chroma=444 --matrix_coefficients=0 ref.png -o out.heic",
     "out.heic", SniffedFormat::Heif, ColourModel::Rgb, 1, Kind::U8, 0.02},
    {"heif-rgba", 4, 8,
     "convert ref.pam PNG32:ref.png && heif-enc -L -p chroma=444 --matrix_coefficients=0 ref.png -o out.heic",
     "out.heic", SniffedFormat::Heif, ColourModel::Rgb, 1, Kind::U8, 0.02},
    {"heif-10bit", 3, 16,
     "convert ref.pam PNG48:ref.png && heif-enc -L -b 10 -p chroma=444 --matrix_coefficients=0 ref.png -o "
     "out.heic",
     "out.heic", SniffedFormat::Heif, ColourModel::Rgb, 1, Kind::U16, 0.02},
    {"psd-rgba8", 4, 8, "convert ref.pam out.psd", "out.psd", SniffedFormat::Psd, ColourModel::Rgb, 1,
     Kind::U8, 0.002},
    {"psd-grey16", 1, 16, "convert ref.pam -depth 16 out.psd", "out.psd", SniffedFormat::Psd,
     ColourModel::Gray, 0, Kind::U16, 0.0001},
};

Kind kind_of(const SampleBuffer& samples) {
    if (std::holds_alternative<std::vector<std::uint8_t>>(samples)) return Kind::U8;
    if (std::holds_alternative<std::vector<std::uint16_t>>(samples)) return Kind::U16;
    return Kind::F32;
}

void write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

TEST(DecodeFiles, EveryFormatDecodesTheReferencePicture) {
    for (const FileCase& c : file_cases) {
        SCOPED_TRACE(c.name);
        ToolFolder folder;
        ReferencePicture reference;
        reference.channels = c.channels;
        reference.bits = c.bits;
        write_text(folder.file("ref.pam"), reference.pam());
        ASSERT_TRUE(folder.run(c.command)) << c.command;
        const Bytes data = folder.read(c.file);
        if (c.format != SniffedFormat::Tga) {
            EXPECT_EQ(sniff_format(data), c.format);
        }

        auto info = read_picture_info(data, {}, c.format);
        ASSERT_TRUE(info) << info.error().to_string();
        EXPECT_EQ(info->width, reference.width);
        EXPECT_EQ(info->height, reference.height);

        auto picture = decode_image(data, c.format, {});
        ASSERT_TRUE(picture) << picture.error().to_string();
        EXPECT_EQ(picture->format, c.format);
        const PicturePixels& pixels = picture->pixels;
        ASSERT_EQ(pixels.width, reference.width);
        ASSERT_EQ(pixels.height, reference.height);
        EXPECT_EQ(pixels.colour_model, c.model);
        EXPECT_EQ(pixels.extra_channels, c.extra);
        EXPECT_EQ(kind_of(pixels.samples), c.kind);
        ASSERT_EQ(sample_count(pixels.samples),
                  std::size_t{pixels.width} * pixels.height * pixels.channels());
        for (std::uint32_t y = 0; y < reference.height; ++y)
            for (std::uint32_t x = 0; x < reference.width; ++x) {
                const auto got = testing::rgba_at(pixels, x, y);
                auto want = reference.rgba(x, y);
                // OpenEXR keeps colour premultiplied by alpha.
                if (c.format == SniffedFormat::OpenExr)
                    for (int ch = 0; ch < 3; ++ch) want[ch] *= want[3];
                for (int ch = 0; ch < 4; ++ch)
                    EXPECT_NEAR(got[ch], want[ch], c.tolerance) << x << "," << y << " " << ch;
            }
    }
}

TEST(DecodeFiles, InterlacedGifRowsLandInOrder) {
    ToolFolder folder;
    ReferencePicture reference;
    reference.width = 2;
    reference.height = 21;  // every interlace pass holds rows
    write_text(folder.file("ref.pam"), reference.pam());
    ASSERT_TRUE(folder.run("convert ref.pam -interlace GIF out.gif"));
    auto picture = decode_image(folder.read("out.gif"), SniffedFormat::Gif, {});
    ASSERT_TRUE(picture) << picture.error().to_string();
    for (std::uint32_t y = 0; y < reference.height; ++y) {
        const auto got = testing::rgba_at(picture->pixels, 1, y);
        const auto want = reference.rgba(1, y);
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(got[ch], want[ch], 0.002) << y;
    }
}

TEST(DecodeFiles, CmykPicturesBecomeRgbByThePlainConversion) {
    // C, M, Y, K out of 255: red, a half-dark grey and a darkened blue.
    ToolFolder folder;
    ASSERT_TRUE(
        folder.run("convert -size 16x16 xc:'cmyk(0,255,255,0)' xc:'cmyk(0,0,0,128)' xc:'cmyk(255,255,0,64)' "
                   "+append -quality 100 out.jpg && "
                   "convert -size 16x16 xc:'cmyk(0,255,255,0)' xc:'cmyk(0,0,0,128)' xc:'cmyk(255,255,0,64)' "
                   "+append -depth 8 out.tif"));
    const std::array<std::array<double, 3>, 3> expected = {{{255, 0, 0}, {127, 127, 127}, {0, 0, 191}}};
    for (auto [file, format, tolerance] :
         {std::tuple{"out.jpg", SniffedFormat::Jpeg, 3.0}, std::tuple{"out.tif", SniffedFormat::Tiff, 1.0}}) {
        SCOPED_TRACE(file);
        auto picture = decode_image(folder.read(file), format, {});
        ASSERT_TRUE(picture) << picture.error().to_string();
        EXPECT_EQ(picture->pixels.colour_model, ColourModel::Rgb);
        for (int i = 0; i < 3; ++i) {
            const auto got = testing::rgba_at(picture->pixels, 8 + 16 * i, 8);
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_NEAR(got[ch] * 255, expected[i][ch], tolerance) << i << " " << ch;
        }
    }
}

}  // namespace
}  // namespace image_import
