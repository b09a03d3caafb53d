#include "image_import/psd_reader.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "image_import/tests/picture_tools.hpp"
#include "image_import/tests/psd_builder.hpp"

namespace image_import {
namespace {

using testing::block;
using testing::layer_info;
using testing::layer_section;
using testing::PsdFile;
using testing::raw_data;
using testing::Writer;

PictureError message(const char* text) {
    return PictureError::message(text);
}

// A 2 × 2 file whose samples count up channel after channel.
PsdFile counting_file(std::uint16_t channels) {
    PsdFile file;
    file.channels = channels;
    Bytes planar;
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < 4; ++i) planar.push_back(static_cast<std::uint8_t>(c * 10 + i));
    file.image_data = raw_data(planar);
    return file;
}

TEST(ReadPsdHeader, ChecksSignatureVersionCanvasThenChannels) {
    struct Case {
        bool psb;
        std::uint32_t width, height;
        std::uint16_t channels;
        const char* expected;
    };
    const Case cases[] = {
        {false, 30000, 30000, 3, nullptr},
        {false, 30001, 1, 3, "impossible canvas size"},
        {true, 30001, 1, 3, nullptr},
        {true, 300001, 1, 3, "impossible canvas size"},
        {false, 1, 1, 57, "impossible channel count"},
        {false, 1, 0, 57, "impossible canvas size"},
        {false, 1, 1, 0, "impossible channel count"},
    };
    for (const Case& c : cases) {
        PsdFile file;
        file.psb = c.psb, file.width = c.width, file.height = c.height, file.channels = c.channels;
        auto header = read_psd_header(file.bytes());
        if (c.expected) {
            ASSERT_FALSE(header) << c.width;
            EXPECT_EQ(header.error(), message(c.expected));
        } else {
            ASSERT_TRUE(header) << c.width << " " << header.error().to_string();
            EXPECT_EQ(header->is_psb, c.psb);
        }
    }
    EXPECT_EQ(read_psd_header(Bytes{'8', 'B'}).error(), message("the file ends early"));
    EXPECT_EQ(read_psd_header(Bytes{'8', 'B', 'P', 'X', 0, 1}).error(), message("not a PSD file"));
    Bytes version3 = PsdFile().bytes();
    version3[5] = 3;
    EXPECT_EQ(read_psd_header(version3).error(), message("unknown PSD version"));
    const Bytes whole = PsdFile().bytes();
    EXPECT_EQ(read_psd_header(Bytes(whole.begin(), whole.begin() + 20)).error(),
              message("the file ends early"));
}

TEST(DecodePsd, UnsupportedModesAndDepthsAreUnreadable) {
    for (auto [mode, depth] :
         {std::pair{2, 8}, std::pair{0, 1}, std::pair{7, 8}, std::pair{3, 1}, std::pair{3, 24}}) {
        PsdFile file = counting_file(3);
        file.mode = static_cast<std::uint16_t>(mode);
        file.depth = static_cast<std::uint16_t>(depth);
        EXPECT_EQ(decode_psd(file.bytes(), {}).error(), PictureError::unreadable()) << mode << "/" << depth;
    }
}

TEST(DecodePsd, ExtraChannelIsTransparencyOnlyWithoutLayersOrWithANegativeCount) {
    struct Case {
        std::uint16_t channels;
        std::optional<std::int16_t> layer_count;
        std::uint8_t extra;
        bool psb;
    };
    const Case cases[] = {{3, {}, 0, false}, {4, {}, 1, true}, {4, 1, 0, false},
                          {4, 1, 0, true},   {4, -1, 1, true}, {5, {}, 1, false}};
    for (const Case& c : cases) {
        PsdFile file = counting_file(c.channels);
        file.psb = c.psb;
        if (c.layer_count) {
            const int records = std::abs(*c.layer_count);
            file.layer_section = layer_section(
                layer_info(std::vector<testing::LayerRecord>(records), *c.layer_count, c.psb), {}, c.psb);
        }
        auto picture = decode_psd(file.bytes(), {});
        ASSERT_TRUE(picture) << picture.error().to_string();
        EXPECT_EQ(picture->pixels.extra_channels, c.extra);
        const unsigned n = 3 + c.extra;
        const auto samples = testing::u8_samples(picture->pixels);
        ASSERT_EQ(samples.size(), 4u * n);
        // Pixel 1 holds sample 1 of every used channel, in file order.
        for (unsigned ch = 0; ch < n; ++ch) EXPECT_EQ(samples[n + ch], ch * 10 + 1);
        EXPECT_EQ(picture->format, SniffedFormat::Psd);
    }
}

TEST(DecodePsd, KeepsResolutionProfileAndMetadataFromResources) {
    PsdFile file = counting_file(3);
    Writer resolution;
    resolution.u32(150u << 16).u16(2).u16(1).u32(75u << 16).u16(2).u16(1);
    file.resources = Writer()
                         .raw(testing::resource(1005, resolution.bytes))
                         .raw(testing::resource(1039, Bytes{1, 2, 3}))
                         .raw(testing::resource(1059, Bytes{4}))
                         .raw(testing::resource(1060, Bytes(2 * 1048576, 7)))
                         .raw(testing::resource(1028, Bytes{9}, "XXXX"))
                         .bytes;
    auto picture = decode_psd(file.bytes(), {});
    ASSERT_TRUE(picture) << picture.error().to_string();
    ASSERT_TRUE(picture->resolution);
    EXPECT_DOUBLE_EQ(picture->resolution->first, 150 * 2.54);
    EXPECT_DOUBLE_EQ(picture->resolution->second, 75 * 2.54);
    EXPECT_EQ(picture->icc_profile, (Bytes{1, 2, 3}));
    EXPECT_EQ(picture->exif, (Bytes{4}));
    EXPECT_EQ(picture->xmp->size(), 2u * 1048576);
    EXPECT_FALSE(picture->iptc);  // behind an unknown signature, which ends the walk

    DecodeLimits tight;
    tight.max_metadata_bytes = 0;
    auto without = decode_psd(file.bytes(), tight);
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->xmp);
    EXPECT_FALSE(without->icc_profile);  // three bytes are more than a limit of 0
}

TEST(ReadPsdResources, OddSizesArePaddedExceptAtTheVeryEnd) {
    Bytes section =
        Writer().raw(testing::resource(1, Bytes{1, 2, 3})).raw(testing::resource(2, Bytes{4, 5, 6})).bytes;
    section.pop_back();  // the last padding byte is missing
    auto resources = read_psd_resources(section, 100);
    ASSERT_TRUE(resources);
    ASSERT_EQ(resources->size(), 2u);
    EXPECT_EQ((*resources)[1].id, 2);
    EXPECT_EQ((*resources)[1].data.size(), 3u);
}

TEST(ReadPsdLayers, NegativeCountGivesRecordsAndTheTransparencyFlag) {
    PsdHeader header{10, 10, 3, 8, 3, false};
    testing::LayerRecord empty;
    empty.bottom = 0;  // top equal to bottom: never size-checked
    empty.right = 400000;
    auto layers = read_psd_layers(layer_info({{}, empty}, -2), header, {});
    ASSERT_TRUE(layers) << layers.error().to_string();
    EXPECT_EQ(layers->layers.size(), 2u);
    EXPECT_TRUE(layers->merged_transparency);
    EXPECT_EQ(layers->layers[0].name, "abc");
}

TEST(ReadPsdLayers, RefusesWhatBreaksTheLimits) {
    PsdHeader header{10, 10, 3, 8, 3, false};
    testing::LayerRecord far;
    far.left = -300001;
    far.right = -300000;
    testing::LayerRecord wide;
    wide.right = 300001;
    testing::LayerRecord big;
    big.right = 20000, big.bottom = 20000;
    DecodeLimits limits;
    limits.max_decoded_bytes = 1000000;
    EXPECT_EQ(read_psd_layers(layer_info({far}, 1), header, {}).error(),
              message("a layer lies far outside the canvas"));
    EXPECT_EQ(read_psd_layers(layer_info({wide}, 1), header, {}).error(),
              message("one side is longer than allowed"));
    EXPECT_EQ(read_psd_layers(layer_info({big}, 1), header, limits).error(),
              message("decoded pixels exceed the memory limit"));
    limits.max_layers = 1;
    EXPECT_EQ(read_psd_layers(layer_info({{}, {}}, 2), header, limits).error(),
              message("more layers than allowed"));
    testing::LayerRecord data_missing;
    data_missing.channel_lengths = {10};
    Bytes info = layer_info({data_missing}, 1);
    info.resize(info.size() - 1);
    EXPECT_EQ(read_psd_layers(info, header, {}).error(), message("the file ends early"));
    Bytes bad_blend = layer_info({{}}, 1);
    bad_blend[2 + 16 + 2 + 18] = 'X';
    EXPECT_EQ(read_psd_layers(bad_blend, header, {}).error(), message("bad blend mode signature"));
}

TEST(ReadPsdLayers, UnicodeNameReplacesThePascalName) {
    PsdHeader header{10, 10, 3, 8, 3, false};
    testing::LayerRecord named;
    named.blocks = block("luni", Writer().u32(3).u16(0x00e9).u16(0xd800).u16(0).bytes);
    auto layers = read_psd_layers(layer_info({named}, 1), header, {});
    ASSERT_TRUE(layers) << layers.error().to_string();
    EXPECT_EQ(layers->layers[0].name, "\xc3\xa9\xef\xbf\xbd");
}

TEST(ReadPsdLayerBlocks, SkipsZeroPaddingAndStopsAtAStrangeSignature) {
    const Bytes data = Writer()
                           .raw(block("abcd", Bytes{1}))
                           .u8(0)
                           .u8(0)
                           .u8(0)
                           .raw(block("efgh", Bytes{}))
                           .text("XXXXkeyz")
                           .u32(0)
                           .bytes;
    PsdCursor cursor(data);
    auto blocks = read_psd_layer_blocks(cursor, false, 100);
    ASSERT_TRUE(blocks) << blocks.error().to_string();
    ASSERT_EQ(blocks->size(), 2u);
    EXPECT_EQ(cursor.remaining(), 0u);

    const Bytes stray = Writer().raw(block("abcd", Bytes{1})).u8(0).u8(5).raw(block("efgh", Bytes{})).bytes;
    PsdCursor stray_cursor(stray);
    EXPECT_EQ(read_psd_layer_blocks(stray_cursor, false, 100)->size(), 1u);

    const Bytes runs_past = Writer().text("8BIMabcd").u32(100).u32(0).bytes;
    PsdCursor past(runs_past);
    EXPECT_EQ(read_psd_layer_blocks(past, false, 100).error(),
              message("a layer block runs past its section"));
    const Bytes large = block("abcd", Bytes(20, 0));
    PsdCursor large_cursor(large);
    EXPECT_EQ(read_psd_layer_blocks(large_cursor, false, 10).error(),
              message("a layer block is larger than allowed"));
    Writer many;
    for (int i = 0; i < 4097; ++i) many.raw(block("abcd", {}));
    PsdCursor many_cursor(many.bytes);
    EXPECT_EQ(read_psd_layer_blocks(many_cursor, false, 10).error(), message("too many layer blocks"));
    // In a PSB file the long keys carry 64-bit lengths.
    const Bytes long_key = Writer().text("8BIMLr16").u64(1).u8(9).u32(0).u32(0).bytes;
    PsdCursor long_cursor(long_key);
    auto long_blocks = read_psd_layer_blocks(long_cursor, true, 100);
    ASSERT_TRUE(long_blocks);
    EXPECT_EQ((*long_blocks)[0].data.size(), 1u);
}

TEST(DecodePsd, SixteenBitFileTakesItsLayersFromAnLr16Block) {
    PsdFile file = counting_file(4);
    file.depth = 16;
    Bytes planar;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 4; ++i) planar.insert(planar.end(), {std::uint8_t(c), std::uint8_t(i)});
    file.image_data = raw_data(planar);
    file.layer_section = layer_section(Bytes{}, block("Lr16", layer_info({{}}, 1)));
    auto picture = decode_psd(file.bytes(), {});
    ASSERT_TRUE(picture) << picture.error().to_string();
    EXPECT_EQ(picture->pixels.extra_channels, 0);  // one layer: the fourth channel is not transparency
    EXPECT_EQ(std::get<std::vector<std::uint16_t>>(picture->pixels.samples)[3 + 2], 0x0201);
}

TEST(DecodePsd, EarlySizeCheckUsesTheLimits) {
    PsdFile file = counting_file(3);
    DecodeLimits limits;
    limits.max_width = 1;
    EXPECT_EQ(decode_psd(file.bytes(), limits).error(), message("one side is longer than allowed"));
    Bytes cut = file.bytes();
    cut.resize(30);
    EXPECT_EQ(decode_psd(cut, {}).error(), message("the file ends early"));
}

}  // namespace
}  // namespace image_import
