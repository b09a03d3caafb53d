#include <gtest/gtest.h>

#include <filesystem>

#include "text_engine/font_lookup.hpp"
#include "text_engine/font_store.hpp"
#include "text_engine/tests/test_fonts.hpp"
#include "text_engine/variation.hpp"

namespace text_engine {
namespace {

using layout::model::TextFormat;
using testing::test_font;

TextFormat request(std::string family, std::uint16_t weight = 400, bool italic = false,
                   std::uint16_t width = 100) {
    TextFormat f;
    f.font = {std::move(family), weight, italic, width};
    return f;
}

TEST(FindFont, RequestsDifferingInCaseShareOneHandle) {
    FontCollection c = testing::collection_of({test_font("test_sans")});
    auto a = find_font(c, request("Folvane Test Sans"));
    auto b = find_font(c, request("folvane test sans"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(c.request_cache.size(), 2u);
    EXPECT_EQ(a->family_name, "Folvane Test Sans");
}

TEST(FindFont, UnknownFamilyWithoutSansSerifIsRememberedAsNone) {
    FontCollection c = testing::collection_of({test_font("test_sans")});
    EXPECT_FALSE(find_font(c, request("No Such Family")));
    ASSERT_EQ(c.request_cache.size(), 1u);
    EXPECT_EQ(c.request_cache.begin()->second, nullptr);
}

TEST(FindFont, UnknownFamilyOnTheSystemGivesSansSerif) {
    FontCollection& c = testing::system_collection();
    auto font = find_font(c, request("No Such Family"));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->family_name, "DejaVu Sans");
    // Metric-compatible aliases before the generic list.
    auto arial = find_font(c, request("Arial"));
    ASSERT_TRUE(arial);
    EXPECT_EQ(arial->family_name, "Liberation Sans");
    EXPECT_TRUE(find_font(c, request("Helvetica")));
}

TEST(FindFont, AFamilyOnTheSystemLeavesTheGenericFamiliesUnread) {
    FontCollection c = scan_system_fonts();
    auto font = find_font(c, request("Liberation Sans", 700));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->family_name, "Liberation Sans");
    const auto chosen = c.family_id("Liberation Sans");
    const auto& store = *c.shared_store();
    const auto generic = c.generic_family(GenericFamily::SansSerif);
    ASSERT_GT(generic.size(), 1u);
    for (std::uint32_t id : generic)
        EXPECT_EQ(store.families[id].load_tried, id == chosen) << store.families[id].name;
}

TEST(QueryAttributes, ClampsWeightAndWidth) {
    struct Case {
        std::uint16_t weight, width;
        float want_weight, want_stretch;
    } cases[] = {{0, 10, 1.0f, 0.5f}, {1500, 300, 1000.0f, 2.0f}, {400, 100, 400.0f, 1.0f}};
    for (const auto& c : cases) {
        auto a = query_attributes(layout::model::FontRequest{"x", c.weight, false, c.width});
        EXPECT_EQ(a.weight, c.want_weight);
        EXPECT_EQ(a.stretch, c.want_stretch);
    }
}

TEST(FindFont, SynthesisOfBoldAndItalicOnAStaticFace) {
    FontCollection c = testing::collection_of({test_font("test_sans")});
    auto bold = find_font(c, request("Folvane Test Sans", 800));
    auto semibold = find_font(c, request("Folvane Test Sans", 600));
    auto italic = find_font(c, request("Folvane Test Sans", 400, true));
    ASSERT_TRUE(bold && semibold && italic);
    EXPECT_TRUE(bold->embolden);
    EXPECT_FALSE(semibold->embolden);
    ASSERT_TRUE(italic->skew.has_value());
    EXPECT_EQ(*italic->skew, 14.0f);
}

TEST(FindFont, VariableFontAtDefaultIsPlainElseAnInstance) {
    FontCollection c = testing::collection_of({test_font("test_variable")});
    auto plain = find_font(c, request("Folvane Test Variable"));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->face->coords().empty());
    EXPECT_FALSE(plain->embolden);
    auto bold = find_font(c, request("Folvane Test Variable", 700, false, 125));
    ASSERT_TRUE(bold);
    ASSERT_EQ(bold->face->coords().size(), 2u);
    EXPECT_EQ(bold->face->coords()[0], 9831);   // (700 - 400) / (900 - 400) = 0.6 in 2.14, rounded
    EXPECT_EQ(bold->face->coords()[1], 16384);  // wdth at its maximum
}

TEST(FindFont, DuplicateFacesPreferMoreGlyphsThenTheLaterOne) {
    auto dir = std::filesystem::path(testing::compiled_fonts_dir());
    FontCollection two = testing::collection_of({test_font("dup_b"), test_font("dup_a")});
    auto chosen = find_font(two, request("Folvane Dup"));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->source_id, source_id_for_path(test_font("dup_b")));

    FontCollection tie = testing::collection_of({test_font("dup_b"), test_font("dup_c")});
    auto later = find_font(tie, request("Folvane Dup"));
    ASSERT_TRUE(later);
    EXPECT_EQ(later->source_id, source_id_for_path(test_font("dup_c")));
}

TEST(OpenFace, RefusesType1AndBadCollectionIndices) {
    std::string type1 = "%!PS-AdobeFont-1.0: Test 001.000\n";
    EXPECT_FALSE(open_face(font_bytes_from_memory({type1.begin(), type1.end()}), 0));
    std::vector<std::uint8_t> segmented{0x80, 0x01, 0, 0, 0, 0};
    segmented.insert(segmented.end(), type1.begin(), type1.end());
    EXPECT_FALSE(open_face(font_bytes_from_memory(segmented), 0));
    auto sfnt = testing::build_sfnt({{"head", std::vector<std::uint8_t>(54, 0)}});
    EXPECT_TRUE(open_face(font_bytes_from_memory(sfnt), 0));
    EXPECT_FALSE(open_face(font_bytes_from_memory(sfnt), 1));
    std::vector<std::uint8_t> ttc;
    testing::put_u32(ttc, make_tag("ttcf"));
    testing::put_u32(ttc, 0x00010000);
    testing::put_u32(ttc, 1);
    testing::put_u32(ttc, 16);
    ttc.insert(ttc.end(), sfnt.begin(), sfnt.end());
    EXPECT_TRUE(open_face(font_bytes_from_memory(ttc), 0));
    EXPECT_FALSE(open_face(font_bytes_from_memory(ttc), 1));
    ttc[15] = 0xF0;  // the face would start past the data
    EXPECT_FALSE(open_face(font_bytes_from_memory(ttc), 0));
}

std::vector<std::uint8_t> head_table(std::uint16_t upem) {
    std::vector<std::uint8_t> head(54, 0);
    head[18] = static_cast<std::uint8_t>(upem >> 8);
    head[19] = static_cast<std::uint8_t>(upem);
    return head;
}

TEST(FaceMetrics, DefaultsWithoutMetricTables) {
    auto face = open_face(font_bytes_from_memory(testing::build_sfnt({{"head", head_table(1000)}})), 0);
    ASSERT_TRUE(face);
    FaceMetrics m = compute_face_metrics(*face);
    EXPECT_EQ(m.units_per_em, 1000.0f);
    EXPECT_FLOAT_EQ(m.ascent, 800.0f);
    EXPECT_FLOAT_EQ(m.descent, 200.0f);
    EXPECT_EQ(m.line_gap, 0.0f);
    EXPECT_FLOAT_EQ(m.cap_height, 720.0f);
    EXPECT_FLOAT_EQ(m.x_height, 480.0f);
    EXPECT_FLOAT_EQ(m.underline_position, -100.0f);
    EXPECT_FLOAT_EQ(m.underline_thickness, 50.0f);
    EXPECT_FLOAT_EQ(m.strikeout_position, 300.0f);
    EXPECT_FLOAT_EQ(m.strikeout_thickness, 50.0f);
    EXPECT_FLOAT_EQ(m.superscript_size, 0.65f);
    EXPECT_FLOAT_EQ(m.superscript_offset, 0.35f);
    EXPECT_FLOAT_EQ(m.subscript_size, 0.65f);
    EXPECT_FLOAT_EQ(m.subscript_offset, 0.14f);
    for (std::uint16_t small : {0, 12}) {
        auto f = open_face(font_bytes_from_memory(testing::build_sfnt({{"head", head_table(small)}})), 0);
        EXPECT_EQ(compute_face_metrics(*f).units_per_em, 16.0f);
        EXPECT_EQ(compute_face_metrics(*f).underline_thickness, 1.0f);  // 0.05 x 16 = 0.8, raised to 1
    }
}

TEST(FaceMetrics, TypoMetricsOnlyWithTheirFlagOrWhenHheaIsZero) {
    auto with = [](std::uint16_t fs_selection, std::int16_t hhea_ascent) {
        std::vector<std::uint8_t> hhea(36, 0);
        hhea[4] = static_cast<std::uint8_t>(hhea_ascent >> 8);
        hhea[5] = static_cast<std::uint8_t>(hhea_ascent);
        std::vector<std::uint8_t> os2(78, 0);
        os2[62] = static_cast<std::uint8_t>(fs_selection >> 8);
        os2[63] = static_cast<std::uint8_t>(fs_selection);
        os2[68] = 0x02, os2[69] = 0xBC;  // typo ascender 700
        auto face = open_face(font_bytes_from_memory(testing::build_sfnt(
                                  {{"head", head_table(1000)}, {"hhea", hhea}, {"OS/2", os2}})),
                              0);
        return compute_face_metrics(*face).ascent;
    };
    EXPECT_EQ(with(0, 900), 900.0f);
    EXPECT_EQ(with(1 << 7, 900), 700.0f);
    EXPECT_EQ(with(0, 0), 700.0f);
}

TEST(NormaliseVariations, ClampsMapsThroughAvarAndIgnoresUnknownTags) {
    std::vector<VariationAxis> axes{{make_tag("wght"), 100, 400, 900}, {make_tag("wdth"), 50, 100, 100}};
    auto coords = normalise_variations(
        axes,
        std::vector<AxisSetting>{{make_tag("wght"), 2000}, {make_tag("wdth"), 75}, {make_tag("xxxx"), 5}},
        {});
    EXPECT_EQ(coords, (std::vector<int>{16384, -8192}));
    // A later setting for the same tag wins.
    coords = normalise_variations(
        axes, std::vector<AxisSetting>{{make_tag("wght"), 900}, {make_tag("wght"), 250}}, {});
    EXPECT_EQ(coords[0], -8192);

    // avar: wght maps 0.5 to 0.8 (segments -1:-1, 0:0, 0.5:0.8, 1:1).
    std::vector<std::uint8_t> avar;
    testing::put_u16(avar, 1);
    testing::put_u16(avar, 0);
    testing::put_u16(avar, 0);
    testing::put_u16(avar, 1);
    testing::put_u16(avar, 4);
    for (auto [from, to] :
         std::vector<std::pair<int, int>>{{-16384, -16384}, {0, 0}, {8192, 13107}, {16384, 16384}}) {
        testing::put_u16(avar, static_cast<std::uint16_t>(from));
        testing::put_u16(avar, static_cast<std::uint16_t>(to));
    }
    coords = normalise_variations(std::span(axes).first(1), std::vector<AxisSetting>{{make_tag("wght"), 650}},
                                  avar);
    EXPECT_EQ(coords[0], 13107);
}

}  // namespace
}  // namespace text_engine
