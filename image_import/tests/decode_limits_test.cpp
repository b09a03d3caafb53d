#include <gtest/gtest.h>

#include "image_import/decode_image.hpp"
#include "image_import/tests/picture_tools.hpp"
#include "image_import/tests/psd_builder.hpp"

namespace image_import {
namespace {

using testing::Writer;

// A PNG signature, a valid IHDR chunk and the start of an empty IDAT chunk.
Bytes png_header(std::uint32_t width, std::uint32_t height, std::uint32_t ihdr_length = 13) {
    const Bytes chunk = Writer().text("IHDR").u32(width).u32(height).u8(8).u8(6).u8(0).u8(0).u8(0).bytes;
    return Writer()
        .text("\x89PNG\r\n\x1a\n")
        .u32(ihdr_length)
        .raw(chunk)
        .u32(crc32(0, chunk.data(), chunk.size()))
        .u32(0)
        .text("IDAT")
        .bytes;
}

TEST(DecodeLimits, HugeHeadersAreRefusedWithTheSizeTexts) {
    struct Case {
        const char* name;
        Bytes data;
        SniffedFormat format;
        const char* expected;
    };
    testing::PsdFile psd;
    psd.width = 30000, psd.height = 30000;
    psd.image_data = {0, 1};
    const Case cases[] = {
        {"png sides", png_header(300001, 1), SniffedFormat::Png, "one side is longer than allowed"},
        {"png pixels", png_header(300000, 300000), SniffedFormat::Png, "more pixels than allowed"},
        {"gif screen", Writer().text("GIF89a").u16(0xffff).u16(0xffff).u8(0).u8(0).u8(0).text(";").bytes,
         SniffedFormat::Gif, nullptr},
        {"psd canvas without data", psd.bytes(), SniffedFormat::Psd, "short merged image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto picture = decode_image(c.data, c.format, {});
        ASSERT_FALSE(picture);
        if (c.expected) {
            EXPECT_EQ(picture.error(), PictureError::message(c.expected));
        }
        auto info = read_picture_info(c.data, {}, c.format);
        if (c.expected && std::string(c.expected) != "short merged image") {
            EXPECT_EQ(info.error(), picture.error());
        }
    }
}

TEST(DecodeLimits, DamagedDataFailsWithTheCodecsOwnWords) {
    struct Case {
        const char* name;
        Bytes data;
        SniffedFormat format;
        PictureError::Kind kind;
    };
    Bytes png = png_header(100000, 100000);  // no pixel data
    Bytes bad_length = png_header(4, 4, 0x7fffffff);
    const Case cases[] = {
        {"png truncated", png, SniffedFormat::Png, PictureError::Kind::Message},
        {"png chunk length", bad_length, SniffedFormat::Png, PictureError::Kind::Message},
        {"jpeg truncated", Bytes{0xff, 0xd8, 0xff, 0xe0, 0, 16}, SniffedFormat::Jpeg,
         PictureError::Kind::Message},
        {"tiff truncated", Bytes{'I', 'I', 42, 0, 8, 0, 0, 0, 1}, SniffedFormat::Tiff,
         PictureError::Kind::Message},
        {"webp truncated", Writer().text("RIFF").u32(0x100000).text("WEBPVP8L").u32(0).bytes,
         SniffedFormat::WebP, PictureError::Kind::Message},
        {"exr garbage", Bytes{0x76, 0x2f, 0x31, 0x01, 2, 0, 0, 0, 1, 2, 3}, SniffedFormat::OpenExr,
         PictureError::Kind::Message},
        {"bmp claims more than it holds",
         Writer()
             .text("BM")
             .u32(0)
             .u32(0)
             .u32(54)
             .raw(Bytes{40, 0, 0, 0, 0x40, 0x42, 0x0f, 0, 0x40, 0x42, 0x0f, 0, 1, 0, 24, 0})
             .raw(Bytes(24, 0))
             .bytes,
         SniffedFormat::Bmp, PictureError::Kind::Message},
        {"hdr truncated", Writer().text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1000 +X 1000\n").bytes,
         SniffedFormat::RadianceHdr, PictureError::Kind::Message},
        {"heif garbage", Writer().u32(16).text("ftypheic").u32(0).u32(99).text("meta").bytes,
         SniffedFormat::Heif, PictureError::Kind::Platform},
        {"unknown", Bytes{1, 2, 3}, SniffedFormat::Unknown, PictureError::Kind::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto picture = decode_image(c.data, c.format, {});
        ASSERT_FALSE(picture);
        EXPECT_EQ(picture.error().kind(), c.kind) << picture.error().to_string();
        EXPECT_FALSE(picture.error().to_string().empty());
    }
}

}  // namespace
}  // namespace image_import
