#include <gtest/gtest.h>

#include "text_engine/cmap_coverage.hpp"
#include "text_engine/tests/test_fonts.hpp"

namespace text_engine {
namespace {

using testing::put_u16;
using testing::put_u32;

// A format 4 subtable with the given segments (start, end, delta, glyph array or none).
std::vector<std::uint8_t> format4(
    const std::vector<std::tuple<std::uint16_t, std::uint16_t, std::vector<std::uint16_t>>>& segs) {
    std::vector<std::uint8_t> out;
    std::size_t n = segs.size() + 1;  // the final 0xFFFF segment
    put_u16(out, 4);
    put_u16(out, 0);  // length, unchecked
    put_u16(out, 0);
    put_u16(out, static_cast<std::uint32_t>(n * 2));
    put_u16(out, 0), put_u16(out, 0), put_u16(out, 0);
    for (const auto& [s, e, g] : segs) put_u16(out, e);
    put_u16(out, 0xFFFF);
    put_u16(out, 0);
    for (const auto& [s, e, g] : segs) put_u16(out, s);
    put_u16(out, 0xFFFF);
    for (std::size_t i = 0; i < n; ++i) put_u16(out, i + 1 == n ? 1 : 0);
    // Range offsets point into the glyph array that follows.
    std::size_t array_index = 0;
    for (std::size_t i = 0; i < segs.size(); ++i) {
        const auto& glyphs = std::get<2>(segs[i]);
        if (glyphs.empty()) {
            put_u16(out, 0);
        } else {
            put_u16(out, static_cast<std::uint32_t>((n - i + array_index) * 2));
            array_index += glyphs.size();
        }
    }
    put_u16(out, 0);
    for (const auto& [s, e, g] : segs) {
        for (auto glyph : g) put_u16(out, glyph);
    }
    return out;
}

TEST(FontMapsChar, Format4WithAGlyphArrayZero) {
    auto sub = format4({{0x41, 0x43, {}}, {0x61, 0x63, {5, 0, 7}}});
    CmapSelection cmap{true, 0, false, false};
    EXPECT_TRUE(font_maps_char(sub, cmap, 'B'));
    EXPECT_TRUE(font_maps_char(sub, cmap, 'a'));
    EXPECT_FALSE(font_maps_char(sub, cmap, 'b'));
    EXPECT_TRUE(font_maps_char(sub, cmap, 'c'));
    EXPECT_FALSE(font_maps_char(sub, cmap, 'D'));
    EXPECT_FALSE(font_maps_char(sub, cmap, 0x1F600));
}

TEST(FontMapsChar, SymbolSubtablesMapThePrivateUseCopy) {
    auto sub = format4({{0xF041, 0xF05A, {}}});
    CmapSelection symbol{true, 0, true, false};
    EXPECT_TRUE(font_maps_char(sub, symbol, 'A'));
    EXPECT_FALSE(font_maps_char(sub, CmapSelection{true, 0, false, false}, 'A'));
    EXPECT_FALSE(font_maps_char(sub, symbol, 0x0141));  // only below U+0100
}

TEST(FontMapsChar, MacRomanByteZeroStandsForMissingCharacters) {
    std::vector<std::uint8_t> sub;
    put_u16(sub, 0);
    put_u16(sub, 262);
    put_u16(sub, 0);
    sub.resize(262, 1);
    CmapSelection mac{true, 0, false, true};
    EXPECT_EQ(mac_roman_byte(U'é'), 0x8E);
    EXPECT_TRUE(font_maps_char(sub, mac, U'é'));
    EXPECT_TRUE(font_maps_char(sub, mac, 0x0416));  // missing from Mac Roman: asks byte 0, format 0 maps it
    sub.resize(261);
    EXPECT_FALSE(font_maps_char(sub, mac, 'A'));  // too short for format 0
}

TEST(FontMapsChar, TrimmedAndGroupedFormats) {
    std::vector<std::uint8_t> f6;
    put_u16(f6, 6), put_u16(f6, 0), put_u16(f6, 0), put_u16(f6, 0x30), put_u16(f6, 3);
    for (int i = 0; i < 3; ++i) put_u16(f6, 1);
    CmapSelection at0{true, 0, false, false};
    EXPECT_TRUE(font_maps_char(f6, at0, 0x32));
    EXPECT_FALSE(font_maps_char(f6, at0, 0x33));
    f6.pop_back();  // the entries no longer fit
    EXPECT_FALSE(font_maps_char(f6, at0, 0x30));

    std::vector<std::uint8_t> f12;
    put_u16(f12, 12), put_u16(f12, 0), put_u32(f12, 0), put_u32(f12, 0), put_u32(f12, 2);
    put_u32(f12, 0x41), put_u32(f12, 0x5A), put_u32(f12, 1);
    put_u32(f12, 0x1F600), put_u32(f12, 0x1F64F), put_u32(f12, 30);
    EXPECT_TRUE(font_maps_char(f12, at0, 0x1F610));
    EXPECT_FALSE(font_maps_char(f12, at0, 0x1F650));
    EXPECT_TRUE(font_maps_char(f12, at0, 'Q'));

    std::vector<std::uint8_t> f14;
    put_u16(f14, 14);
    f14.resize(20, 0);
    EXPECT_FALSE(font_maps_char(f14, at0, 'A'));
    EXPECT_FALSE(font_maps_char(f14, CmapSelection{true, 1000, false, false}, 'A'));
}

TEST(FontMapsChar, SelectsTheUnicodeSubtableOfARealFont) {
    auto bytes = read_font_bytes(testing::test_font("test_sans"));
    ASSERT_TRUE(bytes);
    auto dir = read_sfnt_directory(bytes->span(), 0);
    ASSERT_TRUE(dir);
    CmapSelection cmap = select_cmap_subtable(bytes->span(), *dir);
    EXPECT_TRUE(cmap.present);
    EXPECT_FALSE(cmap.symbol || cmap.mac_roman);
    EXPECT_TRUE(font_maps_char(bytes->span(), cmap, 'A'));
    EXPECT_FALSE(font_maps_char(bytes->span(), cmap, 'Z'));
}

}  // namespace
}  // namespace text_engine
