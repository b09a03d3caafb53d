#include "image_import/sniff.hpp"

#include <gtest/gtest.h>

#include <string>

#include "image_import/tests/picture_tools.hpp"

namespace image_import {
namespace {

std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(SniffFormat, SignaturesNeedTheirFullLength) {
    struct Case {
        std::string data;
        SniffedFormat expected;
    };
    const Case cases[] = {
        {std::string("\x89PNG\r\n\x1a", 7), SniffedFormat::Unknown},
        {std::string("\x89PNG\r\n\x1a\n", 8), SniffedFormat::Png},
        {"\xff\xd8\xff", SniffedFormat::Jpeg},
        {std::string("II*\0", 4), SniffedFormat::Tiff},
        {std::string("MM\0+", 4), SniffedFormat::Tiff},
        {std::string("RIFF\x10\0\0\0WEBP", 12), SniffedFormat::WebP},
        {"GIF89a", SniffedFormat::Gif},
        {"BM" + std::string(12, 'x'), SniffedFormat::Unknown},
        {"BM" + std::string(13, 'x'), SniffedFormat::Bmp},
        {"\x76\x2f\x31\x01", SniffedFormat::OpenExr},
        {"#?RADIANC", SniffedFormat::Unknown},
        {"#?RADIANCE", SniffedFormat::RadianceHdr},
        {"#?RGBE", SniffedFormat::RadianceHdr},
        {"8BPS", SniffedFormat::Psd},
        {"x", SniffedFormat::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(sniff_format(bytes_of(c.data)), c.expected) << c.data;
}

TEST(SniffFormat, HeifBrandsAreReadWithinTheFtypBox) {
    const std::string avif_only(
        "\0\0\0\x14"
        "ftypavif\0\0\0\0avif",
        20);
    EXPECT_EQ(sniff_format(bytes_of(avif_only)), SniffedFormat::Unknown);
    const std::string isom_mif1(
        "\0\0\0\x18"
        "ftypisom\0\0\0\0avifmif1",
        24);
    EXPECT_EQ(sniff_format(bytes_of(isom_mif1)), SniffedFormat::Heif);
    // The box ends after "avif": a later "mif1" is data of another box.
    const std::string beyond(
        "\0\0\0\x14"
        "ftypisom\0\0\0\0avifmif1",
        24);
    EXPECT_EQ(sniff_format(bytes_of(beyond)), SniffedFormat::Unknown);
    EXPECT_TRUE(
        heif_brand(bytes_of(std::string("\0\0\0\x0c"
                                        "ftypheic",
                                        12))));
}

}  // namespace
}  // namespace image_import
