#include "image_import/psd_merged.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "image_import/tests/picture_tools.hpp"
#include "image_import/tests/psd_builder.hpp"

namespace image_import {
namespace {

using testing::Writer;

PictureError message(const char* text) {
    return PictureError::message(text);
}

PsdHeader grey(std::uint32_t width, std::uint32_t height, std::uint16_t depth = 8, bool psb = false) {
    return {width, height, 1, depth, 1, psb};
}

// RLE data for one channel: the count table entries then the rows, as given.
Bytes rle(const std::vector<Bytes>& rows, bool psb = false) {
    Writer w;
    w.u16(1);
    for (const Bytes& row : rows) psb ? w.u32(row.size()) : w.u16(row.size());
    for (const Bytes& row : rows) w.raw(row);
    return w.bytes;
}

TEST(DecodePsdMerged, PackBitsRowsWithSurplusAndNoOpHeaders) {
    // Row 0: a literal of 3 then a stray byte; row 1: 0x80 (nothing), then a run of 3 × 9.
    const Bytes data = rle({{2, 1, 2, 3, 0x55}, {0x80, 0xfe, 9}});
    auto pixels = decode_psd_merged(grey(3, 2), data, 0, false, {});
    ASSERT_TRUE(pixels) << pixels.error().to_string();
    EXPECT_EQ(testing::u8_samples(*pixels), (std::vector<std::uint8_t>{1, 2, 3, 9, 9, 9}));
    EXPECT_EQ(pixels->colour_model, ColourModel::Gray);

    // In a PSB file the counts are four bytes each.
    auto wide = decode_psd_merged(grey(3, 2, 8, true), rle({{2, 1, 2, 3}, {0xfe, 9}}, true), 0, false, {});
    ASSERT_TRUE(wide) << wide.error().to_string();
    EXPECT_EQ(testing::u8_samples(*wide), (std::vector<std::uint8_t>{1, 2, 3, 9, 9, 9}));
}

TEST(DecodePsdMerged, DamagedPackBitsIsRefused) {
    struct Case {
        Bytes row;
        const char* expected;
    };
    const Case cases[] = {
        {{0xfd, 7}, "RLE row too long"},        // a run of 4 into a row of 3
        {{3, 1, 2, 3, 4}, "RLE row too long"},  // a literal of 4
        {{2, 1}, "short RLE literal"},         {{0xff}, "short RLE run"}, {{0xff, 1}, "short RLE row"},
    };
    for (const Case& c : cases) {
        auto pixels = decode_psd_merged(grey(3, 1), rle({c.row}), 0, false, {});
        ASSERT_FALSE(pixels) << c.expected;
        EXPECT_EQ(pixels.error(), message(c.expected));
    }
    Bytes table_only = Writer().u16(1).u16(1).bytes;
    EXPECT_EQ(decode_psd_merged(grey(3, 2), table_only, 0, false, {}).error(), message("short RLE table"));
    Bytes counts_past = Writer().u16(1).u16(9).u8(0).bytes;
    EXPECT_EQ(decode_psd_merged(grey(3, 1), counts_past, 0, false, {}).error(), message("short RLE data"));
}

TEST(DecodePsdMerged, RawDataAndItsErrors) {
    EXPECT_EQ(decode_psd_merged(grey(2, 2), Bytes{0}, 0, false, {}).error(),
              message("the merged image is missing"));
    EXPECT_EQ(decode_psd_merged(grey(2, 2), Bytes{0, 4}, 0, false, {}).error(),
              message("unknown channel compression"));
    EXPECT_EQ(decode_psd_merged(grey(2, 2), Bytes{0, 0, 1, 2, 3}, 0, false, {}).error(),
              message("short raw channel"));
    PsdHeader rgb{1, 1, 3, 8, 3, false};
    EXPECT_EQ(decode_psd_merged(rgb, Bytes{0, 0, 1}, 0, false, {}).error(), message("short raw channel"));
    PsdHeader two{1, 1, 2, 8, 3, false};
    EXPECT_EQ(decode_psd_merged(two, Bytes{0, 0, 1, 2}, 0, false, {}).error(),
              message("the merged image lacks colour channels"));
    DecodeLimits limits;
    limits.max_decoded_bytes = 3;
    EXPECT_EQ(decode_psd_merged(grey(2, 2), Bytes{0, 0, 1, 2, 3, 4}, 0, false, limits).error(),
              message("decoded pixels exceed the memory limit"));
}

TEST(DecodePsdMerged, ThirtyTwoBitSamplesTurnNaNAndInfinityIntoZero) {
    const float denormal = std::numeric_limits<float>::denorm_min();
    Writer w;
    w.u16(0);
    for (float v :
         {1.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), denormal})
        w.u32(std::bit_cast<std::uint32_t>(v));
    auto pixels = decode_psd_merged(grey(4, 1, 32), w.bytes, 0, false, {});
    ASSERT_TRUE(pixels) << pixels.error().to_string();
    EXPECT_EQ(std::get<std::vector<float>>(pixels->samples),
              (std::vector<float>{1.5f, 0.0f, 0.0f, denormal}));
}

// ZIP data with prediction, encoded as the writer does it.
Bytes predicted(const std::vector<std::uint16_t>& values, std::size_t width) {
    Bytes raw;
    for (std::size_t row = 0; row < values.size() / width; ++row) {
        std::uint16_t previous = 0;
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint16_t v = values[row * width + x];
            const auto delta = static_cast<std::uint16_t>(x == 0 ? v : v - previous);
            raw.insert(raw.end(), {std::uint8_t(delta >> 8), std::uint8_t(delta)});
            previous = v;
        }
    }
    return raw;
}

TEST(DecodePsdMerged, ZipWithPredictionCarriesAcross16BitValues) {
    const std::vector<std::uint16_t> values = {0x00ff, 0x0100, 0xffff, 0x0001};
    const Bytes data = Writer().u16(3).raw(testing::zlib_compress(predicted(values, 2))).bytes;
    auto pixels = decode_psd_merged(grey(2, 2, 16), data, 0, false, {});
    ASSERT_TRUE(pixels) << pixels.error().to_string();
    EXPECT_EQ(std::get<std::vector<std::uint16_t>>(pixels->samples), values);
}

TEST(DecodePsdMerged, ZipWithPredictionFor8And32Bits) {
    const Bytes eight = Writer().u16(3).raw(testing::zlib_compress(Bytes{10, 5, 250, 20, 1, 1})).bytes;
    auto small = decode_psd_merged(grey(3, 2), eight, 0, false, {});
    ASSERT_TRUE(small) << small.error().to_string();
    EXPECT_EQ(testing::u8_samples(*small), (std::vector<std::uint8_t>{10, 15, 9, 20, 21, 22}));

    // Two floats: planes of first bytes, second bytes and so on, then a running byte sum.
    const std::uint32_t a = std::bit_cast<std::uint32_t>(2.0f), b = std::bit_cast<std::uint32_t>(-0.25f);
    Bytes planes;
    for (int shift : {24, 16, 8, 0})
        planes.insert(planes.end(), {std::uint8_t(a >> shift), std::uint8_t(b >> shift)});
    Bytes deltas(planes.size());
    for (std::size_t i = 0; i < planes.size(); ++i)
        deltas[i] = static_cast<std::uint8_t>(planes[i] - (i ? planes[i - 1] : 0));
    const Bytes wide = Writer().u16(3).raw(testing::zlib_compress(deltas)).bytes;
    auto floats = decode_psd_merged(grey(2, 1, 32), wide, 0, false, {});
    ASSERT_TRUE(floats) << floats.error().to_string();
    EXPECT_EQ(std::get<std::vector<float>>(floats->samples), (std::vector<float>{2.0f, -0.25f}));
}

TEST(DecodePsdChannel, PredictedFloatRowsShareOneBuffer) {
    // Three rows of two floats each, every row encoded on its own as the writer does.
    const std::vector<std::vector<float>> rows = {{1.0f, -2.0f}, {0.5f, 8.0f}, {-3.0f, 0.125f}};
    Bytes deltas;
    for (const auto& values : rows) {
        Bytes planes;
        for (int shift : {24, 16, 8, 0}) {
            for (float v : values) planes.push_back(std::uint8_t(std::bit_cast<std::uint32_t>(v) >> shift));
        }
        for (std::size_t i = 0; i < planes.size(); ++i)
            deltas.push_back(static_cast<std::uint8_t>(planes[i] - (i ? planes[i - 1] : 0)));
    }
    const Bytes data = testing::zlib_compress(deltas);
    PsdRowReader reader = zip_row_reader(data, true, 2, rows.size(), 4);
    Bytes row(8);
    const std::uint8_t* buffer = nullptr;
    for (const auto& values : rows) {
        ASSERT_TRUE(decode_psd_channel(reader, row));
        std::vector<float> got;
        for (std::size_t x = 0; x < 2; ++x) {
            std::uint32_t bits = 0;
            for (std::size_t b = 0; b < 4; ++b) bits = bits << 8 | row[x * 4 + b];
            got.push_back(std::bit_cast<float>(bits));
        }
        EXPECT_EQ(got, values);
        if (buffer == nullptr) buffer = reader.planes.data();
        EXPECT_EQ(reader.planes.data(), buffer);
    }
    EXPECT_NE(buffer, nullptr);
}

TEST(DecodePsdMerged, ZipStreamEndingAfterTheFirstChannelIsBroken) {
    PsdHeader rgb{2, 1, 3, 8, 3, false};
    const Bytes data = Writer().u16(2).raw(testing::zlib_compress(Bytes{1, 2})).bytes;
    EXPECT_EQ(decode_psd_merged(rgb, data, 0, false, {}).error(), message("broken zip channel data"));
    const Bytes whole = Writer().u16(2).raw(testing::zlib_compress(Bytes{1, 2, 3, 4, 5, 6})).bytes;
    auto pixels = decode_psd_merged(rgb, whole, 0, false, {});
    ASSERT_TRUE(pixels) << pixels.error().to_string();
    EXPECT_EQ(testing::u8_samples(*pixels), (std::vector<std::uint8_t>{1, 3, 5, 2, 4, 6}));
    Bytes damaged = whole;
    damaged[4] ^= 0xff;
    EXPECT_EQ(decode_psd_merged(rgb, damaged, 0, false, {}).error(), message("broken zip channel data"));
}

TEST(DecodePsdChannel, RowReaderMisuse) {
    PsdRowReader reader;
    reader.samples_per_row = 4;
    reader.rows = 1;
    const Bytes data{1, 2, 3, 4};
    reader.data = data;
    Bytes row(3);
    EXPECT_EQ(decode_psd_channel(reader, row).error(), message("row buffer too small"));
    row.resize(4);
    EXPECT_TRUE(decode_psd_channel(reader, row));
    EXPECT_EQ(decode_psd_channel(reader, row).error(), message("read past the last row"));
}

}  // namespace
}  // namespace image_import
