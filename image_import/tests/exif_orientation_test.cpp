#include "image_import/exif_orientation.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "image_import/tests/picture_tools.hpp"

namespace image_import {
namespace {

struct Entry {
    std::uint16_t tag, type;
    std::uint32_t count, value;
};

// A TIFF structure with one IFD0; values that fit are stored in the entry as TIFF places them.
Bytes exif_block(bool little, const std::vector<Entry>& entries, bool prefix = true,
                 std::uint16_t count_field = 0) {
    Bytes out;
    auto put16 = [&](std::uint16_t v) {
        if (little)
            out.insert(out.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
        else
            out.insert(out.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
    };
    auto put32 = [&](std::uint32_t v) {
        if (little)
            put16(std::uint16_t(v)), put16(std::uint16_t(v >> 16));
        else
            put16(std::uint16_t(v >> 16)), put16(std::uint16_t(v));
    };
    if (prefix) out.insert(out.end(), {'E', 'x', 'i', 'f', 0, 0});
    out.insert(out.end(), little ? std::initializer_list<std::uint8_t>{'I', 'I'}
                                 : std::initializer_list<std::uint8_t>{'M', 'M'});
    put16(42);
    put32(8);
    put16(count_field ? count_field : static_cast<std::uint16_t>(entries.size()));
    for (const Entry& e : entries) {
        put16(e.tag);
        put16(e.type);
        put32(e.count);
        if (e.type == 3)
            put16(static_cast<std::uint16_t>(e.value)), put16(0);
        else if (e.type == 1 || e.type == 7)
            out.insert(out.end(), {std::uint8_t(e.value), 0, 0, 0});
        else
            put32(e.value);
    }
    put32(0);
    return out;
}

// A picture whose every pixel holds its own index, RGBA 8-bit.
PicturePixels numbered(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> samples;
    for (std::uint32_t i = 0; i < w * h; ++i) samples.insert(samples.end(), {std::uint8_t(i), 0, 0, 255});
    return {samples, w, h, 1, ColourModel::Rgb};
}

std::uint8_t index_at(const PicturePixels& p, std::uint32_t x, std::uint32_t y) {
    return testing::u8_samples(p)[(y * p.width + x) * 4];
}

TEST(ApplyOrientation, EveryOrientationMovesPixelsAsTabled) {
    const std::uint32_t w = 3, h = 2;
    const PicturePixels source = numbered(w, h);
    for (int o = 1; o <= 8; ++o) {
        const PicturePixels out = apply_orientation(source, o);
        ASSERT_EQ(out.width, o >= 5 ? h : w) << o;
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w; ++x) {
                std::uint32_t dx = x, dy = y;
                switch (o) {
                    case 2:
                        dx = w - 1 - x;
                        break;
                    case 3:
                        dx = w - 1 - x, dy = h - 1 - y;
                        break;
                    case 4:
                        dy = h - 1 - y;
                        break;
                    case 5:
                        dx = y, dy = x;
                        break;
                    case 6:
                        dx = h - 1 - y, dy = x;
                        break;
                    case 7:
                        dx = h - 1 - y, dy = w - 1 - x;
                        break;
                    case 8:
                        dx = y, dy = w - 1 - x;
                        break;
                }
                EXPECT_EQ(index_at(out, dx, dy), y * w + x) << "orientation " << o;
            }
        }
    }
    // 3 × 2 with orientation 8: the top-right source pixel ends at the top-left.
    EXPECT_EQ(index_at(apply_orientation(source, 8), 0, 0), 2);
    EXPECT_EQ(apply_orientation(source, 9).width, 3u);
}

TEST(ApplyOrientation, WorksOnFloatSamplesWithAnyChannelCount) {
    PicturePixels grey{std::vector<float>{1, 2, 3, 4, 5, 6}, 3, 2, 0, ColourModel::Gray};
    const PicturePixels out = apply_orientation(grey, 6);
    EXPECT_EQ(out.width, 2u);
    EXPECT_EQ(std::get<std::vector<float>>(out.samples), (std::vector<float>{4, 1, 5, 2, 6, 3}));
}

TEST(ReadExif, TurnsThePixelsAndMarksTheBlockUpright) {
    const Bytes block = exif_block(false, {{0x0100, 3, 1, 640}, {274, 3, 1, 6}});
    PictureMetadata metadata;
    metadata.exif = block;
    const DecodedPicture picture = read_exif(metadata, numbered(3, 2), SniffedFormat::Jpeg);
    EXPECT_EQ(picture.pixels.width, 2u);
    EXPECT_EQ(index_at(picture.pixels, 1, 0), 0);  // the top-left source pixel ends top-right
    EXPECT_EQ(exif_orientation(*picture.exif), 1);
    Bytes expected = block;
    expected[6 + 8 + 2 + 12 + 9] = 1;  // same place, same byte order
    EXPECT_EQ(*picture.exif, expected);
    EXPECT_EQ(picture.format, SniffedFormat::Jpeg);
}

TEST(ReadExif, LeavesBlocksWithoutAUsableOrientationAlone) {
    const std::vector<Bytes> blocks = {
        exif_block(true, {{274, 3, 1, 1}}),
        exif_block(true, {{274, 3, 1, 9}}),
        exif_block(true, {{274, 3, 1, 0}}),
        exif_block(true, {{274, 5, 1, 0x7fffffff}}),  // RATIONAL: the offset points far past the end
        Bytes{'E', 'x', 'i', 'f', 0, 0, 'I', 'M'},
    };
    for (const Bytes& block : blocks) {
        PictureMetadata metadata;
        metadata.exif = block;
        const DecodedPicture picture = read_exif(metadata, numbered(3, 2), SniffedFormat::Png);
        EXPECT_EQ(picture.pixels.width, 3u);
        EXPECT_EQ(testing::u8_samples(picture.pixels), testing::u8_samples(numbered(3, 2)));
        EXPECT_EQ(*picture.exif, block);
    }
}

TEST(ReadExif, EveryStoredFormIsAppliedOnceAndReset) {
    for (std::uint16_t type : {1, 3, 4, 7}) {
        for (bool little : {true, false}) {
            PictureMetadata metadata;
            metadata.exif = exif_block(little, {{274, type, 1, 3}}, /*prefix=*/type != 4);
            const DecodedPicture picture = read_exif(metadata, numbered(3, 2), SniffedFormat::WebP);
            EXPECT_EQ(index_at(picture.pixels, 0, 0), 5) << type;
            EXPECT_EQ(exif_orientation(*picture.exif), 1) << type;
            // A second pass turns nothing.
            PictureMetadata second;
            second.exif = picture.exif;
            const DecodedPicture again = read_exif(second, picture.pixels, SniffedFormat::WebP);
            EXPECT_EQ(index_at(again.pixels, 0, 0), 5) << type;
        }
    }
}

TEST(ReadTiffHeader, RefusesWhatIsNotTiff) {
    EXPECT_EQ(read_tiff_header(Bytes{'M'}).error(), "not an EXIF block");
    EXPECT_EQ(read_tiff_header(Bytes{'I', 'M', 42, 0}).error(), "not an EXIF block");
    EXPECT_EQ(read_tiff_header(Bytes{'I', 'I', 43, 0, 8, 0, 0, 0}).error(), "not an EXIF block");
    EXPECT_EQ(read_tiff_header(Bytes{'I', 'I', 42, 0, 8}).error(), "short EXIF block");
    EXPECT_EQ(read_tiff_header(Bytes{'M', 'M', 0, 42, 0, 0, 0, 8})->ifd0_offset, 8u);
}

TEST(ReadIfd, ReadsAtMost1024EntriesAndSkipsEntriesPastTheEnd) {
    std::vector<Entry> many(1100, Entry{1, 3, 1, 7});
    const Bytes block = exif_block(true, many, false, 5000);
    EXPECT_EQ(read_ifd(block, true, 8).size(), 1024u);
    const Bytes pointing_out = exif_block(true, {{274, 3, 4, 0xffff}, {275, 3, 1, 2}}, false);
    const auto entries = read_ifd(pointing_out, true, 8);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].tag, 275);
    EXPECT_TRUE(read_ifd(pointing_out, true, 4000).empty());
}

}  // namespace
}  // namespace image_import
