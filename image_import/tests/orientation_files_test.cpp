#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>

#include "image_import/decode_image.hpp"
#include "image_import/exif_orientation.hpp"
#include "image_import/tests/picture_tools.hpp"
#include "image_import/tests/psd_builder.hpp"
#include "image_import/tests/reference_picture.hpp"

namespace image_import {
namespace {

using testing::ToolFolder;
using testing::Writer;

// Upright 8 × 8-block quadrants (red, green, blue, white) on a 32 × 16 picture, so that even
// JPEG keeps each block's colour.
PicturePixels upright_blocks() {
    const std::uint32_t w = 32, h = 16;
    std::vector<std::uint8_t> samples;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            const int quadrant = (y >= 8 ? 2 : 0) + (x >= 16 ? 1 : 0);
            static const std::uint8_t colours[4][3] = {
                {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
            samples.insert(samples.end(), colours[quadrant], colours[quadrant] + 3);
        }
    return {samples, w, h, 0, ColourModel::Rgb};
}

// The stored picture whose orientation `o` turns it upright.
PicturePixels stored_for(const PicturePixels& upright, int o) {
    return apply_orientation(upright, o == 6 ? 8 : o == 8 ? 6 : o);
}

std::string ppm(const PicturePixels& p) {
    std::string out = "P6\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n255\n";
    const auto samples = testing::u8_samples(p);
    out.append(samples.begin(), samples.end());
    return out;
}

Bytes exif_with_orientation(int o) {
    return Writer().text("MM").u16(42).u32(8).u16(1).u16(274).u16(3).u32(1).u16(o).u16(0).u32(0).bytes;
}

Bytes with_png_exif(const Bytes& png, const Bytes& exif) {
    Bytes chunk = Writer().text("eXIf").raw(exif).bytes;
    const auto crc = crc32(0, chunk.data(), static_cast<uInt>(chunk.size()));
    Bytes out(png.begin(), png.begin() + 33);
    Writer w;
    w.u32(exif.size()).raw(chunk).u32(crc);
    out.insert(out.end(), w.bytes.begin(), w.bytes.end());
    out.insert(out.end(), png.begin() + 33, png.end());
    return out;
}

Bytes with_jpeg_exif(const Bytes& jpeg, const Bytes& exif) {
    Writer segment;
    segment.u16(0xffe1).u16(exif.size() + 8).text(std::string("Exif\0\0", 6)).raw(exif);
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), segment.bytes.begin(), segment.bytes.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// A lossless WebP put in the extended container with an EXIF chunk.
Bytes with_webp_exif(const Bytes& webp, const Bytes& exif, std::uint32_t w, std::uint32_t h) {
    auto le = [](Writer& out, std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.u8(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    Writer body;
    body.text("WEBP").text("VP8X");
    le(body, 10, 4);
    body.u8(0x08).u8(0).u8(0).u8(0);
    le(body, w - 1, 3);
    le(body, h - 1, 3);
    body.raw(Bytes(webp.begin() + 12, webp.end()));
    body.text("EXIF");
    le(body, exif.size(), 4);
    body.raw(exif);
    if (exif.size() % 2) body.u8(0);
    Writer out;
    out.text("RIFF");
    le(out, body.bytes.size(), 4);
    out.raw(body.bytes);
    return out.bytes;
}

void expect_upright(const DecodedPicture& picture, const PicturePixels& upright, double tolerance) {
    ASSERT_EQ(picture.pixels.width, upright.width);
    ASSERT_EQ(picture.pixels.height, upright.height);
    for (std::uint32_t y = 4; y < upright.height; y += 8)
        for (std::uint32_t x = 4; x < upright.width; x += 8) {
            const auto got = testing::rgba_at(picture.pixels, x, y);
            const auto want = testing::rgba_at(upright, x, y);
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tolerance) << x << "," << y;
        }
}

TEST(OrientationFiles, AllEightOrientationsComeOutUpright) {
    const PicturePixels upright = upright_blocks();
    for (int o = 1; o <= 8; ++o) {
        SCOPED_TRACE(o);
        ToolFolder folder;
        const PicturePixels stored = stored_for(upright, o);
        { std::ofstream(folder.file("stored.ppm"), std::ios::binary) << ppm(stored); }
        static const char* tiff_names[] = {"TopLeft", "TopRight", "BottomRight", "BottomLeft",
                                           "LeftTop", "RightTop", "RightBottom", "LeftBottom"};
        ASSERT_TRUE(
            folder.run("convert stored.ppm PNG24:out.png && convert stored.ppm -quality 100 out.jpg && "
                       "convert stored.ppm -define webp:lossless=true out.webp && "
                       "convert stored.ppm -orient " +
                       std::string(tiff_names[o - 1]) + " out.tif"));
        const Bytes exif = exif_with_orientation(o);
        struct Road {
            Bytes data;
            SniffedFormat format;
            double tolerance;
        };
        const Road roads[] = {
            {with_png_exif(folder.read("out.png"), exif), SniffedFormat::Png, 0.0},
            {with_jpeg_exif(folder.read("out.jpg"), exif), SniffedFormat::Jpeg, 0.05},
            {with_webp_exif(folder.read("out.webp"), exif, stored.width, stored.height), SniffedFormat::WebP,
             0.0},
            {folder.read("out.tif"), SniffedFormat::Tiff, 0.0},
        };
        for (const Road& road : roads) {
            SCOPED_TRACE(static_cast<int>(road.format));
            auto picture = decode_image(road.data, road.format, {});
            ASSERT_TRUE(picture) << picture.error().to_string();
            expect_upright(*picture, upright, road.tolerance);
            if (road.format != SniffedFormat::Tiff) {
                ASSERT_TRUE(picture->exif);
                EXPECT_EQ(exif_orientation(*picture->exif), 1);
            }
        }
    }
}

}  // namespace
}  // namespace image_import
