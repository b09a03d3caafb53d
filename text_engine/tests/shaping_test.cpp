#include <gtest/gtest.h>

#include <cmath>

#include "text_engine/font_fallback.hpp"
#include "text_engine/font_lookup.hpp"
#include "text_engine/glyph_outline.hpp"
#include "text_engine/shape_paragraph.hpp"
#include "text_engine/tests/test_fonts.hpp"
#include "text_engine/unicode_text.hpp"

namespace text_engine {
namespace {

using layout::model::Caps;
using layout::model::Kerning;
using layout::model::TextFormat;

TextFormat family(const std::string& name, float size = 10.0f) {
    TextFormat f;
    f.font.family = name;
    f.size = size;
    return f;
}

ParagraphInput paragraph(std::string text, TextFormat format = family("DejaVu Sans"),
                         layout::model::Direction direction = layout::model::Direction::Auto) {
    ParagraphInput p;
    p.style.direction = direction;
    push_styled_text(p, text, std::move(format));
    return p;
}

std::string script_name(std::uint32_t s) {
    return {static_cast<char>(s >> 24), static_cast<char>(s >> 16), static_cast<char>(s >> 8),
            static_cast<char>(s)};
}

struct RunView {
    std::uint64_t start, end;
    std::string script;
    int level;
    std::string family;
};

std::vector<RunView> runs_of(const ShapedParagraph& p) {
    std::vector<RunView> out;
    for (const auto& r : p.runs) {
        out.push_back({r.start, r.end, script_name(r.params.script), r.level, r.font->family_name});
    }
    return out;
}

class TestSans : public ::testing::Test {
  protected:
    FontCollection collection = testing::collection_of({testing::test_font("test_sans")});
    FontHandle font = find_font(collection, family("Folvane Test Sans"));
};

TEST_F(TestSans, LigatureTakesTrackingOnceAndKerningFollowsTheFormat) {
    ASSERT_TRUE(font);
    PendingRun run{0, 2, 0, font, kScriptLatin, 0, false};
    TextFormat f = family("Folvane Test Sans", 10.0f);
    f.tracking = 200.0f;  // 2 pt at 10 pt
    auto fi = shape_run("fi", 0, 2, font, f, run, {});
    ASSERT_EQ(fi.glyphs.size(), 1u);
    EXPECT_NEAR(fi.glyphs[0].x_advance, 5.2f + 2.0f, 1e-4);

    f.tracking = 0.0f;
    f.ligatures = false;
    EXPECT_EQ(shape_run("fi", 0, 2, font, f, run, {}).glyphs.size(), 2u);

    f = family("Folvane Test Sans", 10.0f);
    auto kerned = shape_run("AV", 0, 2, font, f, run, {});
    EXPECT_NEAR(kerned.glyphs[0].x_advance, 4.8f, 1e-4);
    f.kerning = Kerning::None;
    auto plain = shape_run("AV", 0, 2, font, f, run, {});
    EXPECT_NEAR(plain.glyphs[0].x_advance, 6.0f, 1e-4);
    f.kerning = Kerning::Optical;
    auto optical = shape_run("AV", 0, 2, font, f, run, {});
    EXPECT_GE(optical.glyphs[0].x_advance, 6.0f - 0.8f - 1e-4);
    EXPECT_LE(optical.glyphs[0].x_advance, 6.0f + 0.4f + 1e-4);
    EXPECT_EQ(optical.glyphs[1].x_advance, plain.glyphs[1].x_advance);
}

TEST_F(TestSans, ScriptTagsAreNormalised) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"latn", "Latn"}, {"LATN", "Latn"}, {"Hant", "Hani"}, {"Hans", "Hani"},
                 {"Aran", "Arab"}, {"Syrj", "Syrc"}, {"Lat1", "Zzzz"}, {"Jamo", "Hang"}};
    for (const auto& c : cases) {
        EXPECT_EQ(script_name(normalise_script_tag(make_tag(c.in[0], c.in[1], c.in[2], c.in[3]))), c.out)
            << c.in;
    }
}

TEST_F(TestSans, ControlsHaveNoWidthAndRangesKeepWholeTextOffsets) {
    ShapeParams params;
    params.scale = 10.0f / 1000.0f;
    params.tracking = 1.0f;
    auto glyphs = shape_text("A\nA\u2028A", 0, 7, *font->face, 10.0f, params, 0);
    ASSERT_EQ(glyphs.size(), 5u);
    EXPECT_EQ(glyphs[1].x_advance, 0.0f);
    EXPECT_EQ(glyphs[3].x_advance, 0.0f);
    EXPECT_NEAR(glyphs[0].x_advance, 7.0f, 1e-4);

    auto middle = shape_text("ABABAB", 3, 5, *font->face, 10.0f, ShapeParams{}, 0);
    ASSERT_EQ(middle.size(), 2u);
    EXPECT_EQ(middle[0].cluster, 3u);
    EXPECT_EQ(middle[1].cluster, 4u);
    auto rtl = shape_text("ABAB", 0, 4, *font->face, 10.0f, ShapeParams{}, 1);
    ASSERT_EQ(rtl.size(), 4u);
    EXPECT_EQ(rtl.front().cluster, 3u);
    EXPECT_EQ(rtl.back().cluster, 0u);
    EXPECT_TRUE(shape_text("ABAB", 3, 2, *font->face, 10.0f, ShapeParams{}, 0).empty());
}

TEST(ShapeText, UpperCaseMappingIsFullAndTurkicAware) {
    FontHandle font = find_font(testing::system_collection(), family("DejaVu Sans"));
    ASSERT_TRUE(font);
    ShapeParams params;
    params.uppercase = true;
    auto sharp = shape_text("a\u00DF", 0, 3, *font->face, 10.0f, params, 0);
    ASSERT_EQ(sharp.size(), 3u);
    EXPECT_EQ(sharp[1].cluster, 1u);
    EXPECT_EQ(sharp[2].cluster, 1u);
    EXPECT_EQ(sharp[1].glyph, sharp[2].glyph);
    auto dotted = glyph_for_char(font, 0x0130);
    auto capital_i = glyph_for_char(font, 'I');
    params.language = "tr-TR";
    EXPECT_EQ(shape_text("i", 0, 1, *font->face, 10.0f, params, 0).front().glyph, *dotted);
    params.language = "de";
    EXPECT_EQ(shape_text("i", 0, 1, *font->face, 10.0f, params, 0).front().glyph, *capital_i);
}

TEST(ParagraphSpans, RepairsEndsAndDropsEmptySpans) {
    ParagraphInput p;
    p.text = "ab\xC3\xA9";  // "abé", 4 bytes
    p.spans = {StyledRun{2, family("A")}, StyledRun{2, family("B")}, StyledRun{5, family("C")}};
    auto spans = paragraph_spans(p);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].end, 2u);
    EXPECT_EQ(spans[1].end, 4u);
    EXPECT_EQ(spans[1].style.font.family, "C");
    p.spans = {StyledRun{3, family("A")}};  // inside é: moved past it
    EXPECT_EQ(paragraph_spans(p)[0].end, 4u);
    p.spans.clear();
    auto none = paragraph_spans(p);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].style.font.family, "Helvetica");
}

TEST(GraphemeBoundaries, ClustersOfSeveralKinds) {
    EXPECT_EQ(grapheme_boundaries(""), (std::vector<std::size_t>{0}));
    EXPECT_EQ(grapheme_boundaries("a\r\nb"), (std::vector<std::size_t>{0, 1, 3, 4}));
    EXPECT_EQ(grapheme_boundaries("e\u0301x"), (std::vector<std::size_t>{0, 3, 4}));
    EXPECT_EQ(grapheme_boundaries("\U0001F469\u200D\U0001F4BB!"), (std::vector<std::size_t>{0, 11, 12}));
}

TEST(EmojiClusters, FollowTheirRules) {
    EXPECT_FALSE(is_emoji_cluster("\u2764"));
    EXPECT_TRUE(is_emoji_cluster("\u2764\uFE0F"));
    EXPECT_TRUE(is_emoji_cluster("1\uFE0F\u20E3"));
    EXPECT_TRUE(is_emoji_cluster("\U0001F1E9\U0001F1EA"));  // regional indicators above U+1F1E5
    EXPECT_FALSE(is_emoji_cluster("\U0001F130"));           // a squared letter
    EXPECT_FALSE(is_emoji_cluster("#"));
}

TEST(ShapeParagraph, LatinSpaceHebrew) {
    auto shaped = shape_paragraph(paragraph("abc \u05D0\u05D1\u05D2"), testing::system_collection());
    EXPECT_EQ(shaped.base_level, 0);
    auto runs = runs_of(shaped);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].end, 4u);
    EXPECT_EQ(runs[0].script, "Latn");
    EXPECT_EQ(runs[0].level, 0);
    EXPECT_EQ(runs[1].script, "Hebr");
    EXPECT_EQ(runs[1].level, 1);
    // Right-to-left glyphs come in visual order.
    const auto& hebrew = shaped.runs[1].glyphs;
    ASSERT_EQ(hebrew.size(), 3u);
    EXPECT_GT(hebrew.front().cluster, hebrew.back().cluster);
}

TEST(ShapeParagraph, DigitsTakeTheScriptBeforeThem) {
    auto arabic = runs_of(
        shape_paragraph(paragraph("\u0645\u0631\u062D\u0628\u0627 123"), testing::system_collection()));
    ASSERT_GE(arabic.size(), 2u);
    EXPECT_EQ(arabic.front().script, "Arab");
    EXPECT_EQ(arabic.front().level, 1);
    EXPECT_EQ(arabic.back().script, "Arab");
    EXPECT_EQ(arabic.back().level, 2);  // European digits in a right-to-left paragraph
    EXPECT_EQ(arabic.back().end, 14u);

    auto leading = runs_of(shape_paragraph(paragraph("123 abc"), testing::system_collection()));
    ASSERT_EQ(leading.size(), 1u);
    EXPECT_EQ(leading[0].script, "Latn");

    auto rtl = shape_paragraph(paragraph("abc", family("DejaVu Sans"), layout::model::Direction::RightToLeft),
                               testing::system_collection());
    EXPECT_EQ(rtl.base_level, 1);
    EXPECT_EQ(rtl.runs[0].level, 2);
}

TEST(ShapeParagraph, CombiningMarksJoinTheRunBeforeThem) {
    auto greek = runs_of(shape_paragraph(paragraph("\u03B1\u0301\u03B2"), testing::system_collection()));
    ASSERT_EQ(greek.size(), 1u);
    EXPECT_EQ(greek[0].script, "Grek");
    auto start = runs_of(shape_paragraph(paragraph("\u0301a"), testing::system_collection()));
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].script, "Latn");
}

// ASCII text joins the run before it only in the same span, script and direction.
TEST(ShapeParagraph, AsciiTextJoinsARunOnlyWhereTheRunGoesOn) {
    struct Piece {
        std::string text;
        bool bold = false;
    };
    struct Run {
        std::uint64_t end;
        std::string script;
        int level;
    };
    struct Case {
        std::vector<Piece> pieces;
        layout::model::Direction direction;
        std::vector<Run> runs;
    };
    const auto ltr = layout::model::Direction::Auto;
    const std::vector<Case> cases{
        {{{"ab cd"}}, ltr, {{5, "Latn", 0}}},
        {{{"ab\u03B1\u03B2ab"}}, ltr, {{2, "Latn", 0}, {6, "Grek", 0}, {8, "Latn", 0}}},
        {{{"b 1\u03B1 1b c"}}, ltr, {{3, "Latn", 0}, {7, "Grek", 0}, {10, "Latn", 0}}},
        {{{"ab"}, {"ab", true}, {"ab"}}, ltr, {{2, "Latn", 0}, {4, "Latn", 0}, {6, "Latn", 0}}},
        {{{"ab \u05D0\u05D1 cd"}}, ltr, {{3, "Latn", 0}, {7, "Hebr", 1}, {8, "Hebr", 0}, {10, "Latn", 0}}},
        {{{"\u05D0 ab 12"}}, layout::model::Direction::RightToLeft, {{3, "Hebr", 1}, {8, "Latn", 2}}},
    };
    for (const Case& c : cases) {
        ParagraphInput p;
        p.style.direction = c.direction;
        std::string whole;
        for (const Piece& piece : c.pieces) {
            TextFormat f = family("DejaVu Sans");
            if (piece.bold) f.font.weight = 700;
            push_styled_text(p, piece.text, f);
            whole += piece.text;
        }
        const auto runs = runs_of(shape_paragraph(p, testing::system_collection()));
        ASSERT_EQ(runs.size(), c.runs.size()) << whole;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].end, c.runs[i].end) << whole << ", run " << i;
            EXPECT_EQ(runs[i].script, c.runs[i].script) << whole << ", run " << i;
            EXPECT_EQ(runs[i].level, c.runs[i].level) << whole << ", run " << i;
        }
    }
}

TEST(ShapeParagraph, DevanagariClustersStayWhole) {
    std::string text = "\u0928\u092E\u0938\u094D\u0924\u0947";  // namaste
    auto shaped = shape_paragraph(paragraph(text), testing::system_collection());
    auto runs = runs_of(shaped);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].script, "Deva");
    EXPECT_NE(runs[0].family.find("Devanagari"), std::string::npos);
    auto bounds = grapheme_boundaries(text);
    EXPECT_EQ(bounds, (std::vector<std::size_t>{0, 3, 6, 18}));  // the conjunct with its vowel sign is one
    std::uint64_t previous = 0;
    for (const auto& g : shaped.runs[0].glyphs) {
        EXPECT_GE(g.cluster, previous);
        EXPECT_EQ(g.cluster % 3, 0u);  // every character here is three bytes
        previous = g.cluster;
    }
    EXPECT_GT(shaped.positions.back(), 0.0f);
    EXPECT_EQ(shaped.positions[4], shaped.positions[6]);  // no width inside a character
}

TEST(ShapeParagraph, CjkFallsBackByLanguageOncePerKey) {
    FontCollection c = scan_system_fonts();
    TextFormat ja = family("DejaVu Sans");
    ja.language = "ja";
    auto runs = runs_of(shape_paragraph(paragraph("a\u6F22\u5B57\u6F22", ja), c));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].family, "Noto Sans CJK JP");
    EXPECT_EQ(runs[1].script, "Hani");
    std::size_t cached = c.fallback_cache.size();
    EXPECT_EQ(cached, 2u);  // two different ideographs
    shape_paragraph(paragraph("\u6F22\u6F22", ja), c);
    EXPECT_EQ(c.fallback_cache.size(), cached);

    TextFormat ko = ja;
    ko.language = "ko";
    EXPECT_EQ(runs_of(shape_paragraph(paragraph("\u6F22", ko), c))[0].family, "Noto Sans CJK KR");
}

TEST(ShapeParagraph, EmojiUseAColourFont) {
    auto runs = runs_of(shape_paragraph(paragraph("a\U0001F600b\u2764\uFE0F"), testing::system_collection()));
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].family, "DejaVu Sans");
    EXPECT_EQ(runs[1].family, "Noto Color Emoji");
    EXPECT_EQ(runs[1].start, 1u);
    EXPECT_EQ(runs[2].family, "DejaVu Sans");
    EXPECT_EQ(runs[3].family, "Noto Color Emoji");  // DejaVu has U+2764 but no colour glyphs
}

TEST_F(TestSans, InvisiblesKeepTheSpanFont) {
    auto shaped = shape_paragraph(paragraph("A\u00A0A\u200BA", family("Folvane Test Sans")), collection);
    ASSERT_EQ(shaped.runs.size(), 1u);
    EXPECT_TRUE(collection.fallback_cache.empty());
}

TEST_F(TestSans, SyntheticSmallCaps) {
    TextFormat f = family("Folvane Test Sans");
    f.caps = Caps::SmallCaps;
    auto shaped = shape_paragraph(paragraph("Ab1", f), collection);
    ASSERT_EQ(shaped.runs.size(), 3u);
    EXPECT_EQ(shaped.runs[0].size, 10.0f);
    EXPECT_NEAR(shaped.runs[1].size, 10.0f * 500.0f / 700.0f, 1e-4);  // x-height over cap height
    EXPECT_TRUE(shaped.runs[1].params.uppercase);
    EXPECT_EQ(shaped.runs[1].glyphs[0].glyph, *glyph_for_char(font, 'B'));
    EXPECT_EQ(shaped.runs[2].size, 10.0f);  // digits are never synthetic

    f.caps = Caps::AllSmallCaps;
    auto all = shape_paragraph(paragraph("Ab", f), collection);
    ASSERT_EQ(all.runs.size(), 1u);
    EXPECT_LT(all.runs[0].size, 10.0f);
}

TEST_F(TestSans, InlineObjectsAdvanceByTheirWidth) {
    ParagraphInput p;
    push_styled_text(p, "A", family("Folvane Test Sans"));
    TextFormat object = family("Folvane Test Sans");
    object.object = std::pair{40.0f, 12.0f};
    push_styled_text(p, "\uFFFC", object);
    auto shaped = shape_paragraph(p, collection);
    ASSERT_EQ(shaped.runs.size(), 2u);
    EXPECT_EQ(shaped.runs[1].glyphs[0].glyph, kNoGlyph);
    float s = shaped.positions[1];
    EXPECT_EQ(shaped.positions[2], s + 40.0f);
    EXPECT_EQ(shaped.positions[3], s + 40.0f);
    EXPECT_EQ(shaped.positions[4], s + 40.0f);
}

// A character seen before in the span stays out of its run where it fell back, or is made small.
TEST_F(TestSans, AsciiSeenBeforeSplitsRunsAsAtFirstSight) {
    const FontHandle other = find_font(testing::system_collection(), family("DejaVu Sans"));
    ASSERT_TRUE(other);
    fallback_cache_put(collection, 'c', false, std::nullopt, 400, false, other);
    auto mixed = shape_paragraph(paragraph("AcAc", family("Folvane Test Sans")), collection);
    ASSERT_EQ(mixed.runs.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(mixed.runs[i].end, i + 1);
        EXPECT_EQ(mixed.runs[i].font->family_name, i % 2 == 0 ? "Folvane Test Sans" : "DejaVu Sans");
    }

    TextFormat small = family("Folvane Test Sans");
    small.caps = Caps::SmallCaps;
    auto caps = shape_paragraph(paragraph("AbAb", small), collection);
    ASSERT_EQ(caps.runs.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(caps.runs[i].params.uppercase, i % 2 == 1);
}

TEST_F(TestSans, EmptyParagraphHasOneEmptyRun) {
    auto shaped = shape_paragraph(paragraph("", family("Folvane Test Sans")), collection);
    ASSERT_EQ(shaped.runs.size(), 1u);
    EXPECT_EQ(shaped.runs[0].start, 0u);
    EXPECT_EQ(shaped.runs[0].end, 0u);
    EXPECT_EQ(shaped.positions, std::vector<float>{0.0f});
}

TEST_F(TestSans, NoFontAnywhereGivesNoRuns) {
    FontCollection empty = testing::collection_of({});
    auto shaped = shape_paragraph(paragraph("abc", family("Folvane Test Sans")), empty);
    EXPECT_TRUE(shaped.runs.empty());
    EXPECT_EQ(shaped.positions.back(), 0.0f);
}

TEST(ShapeRun, SuperscriptScaleAndVariationIds) {
    std::vector<std::uint8_t> head(54, 0);
    head[18] = 0x03, head[19] = 0xE8;  // 1000 units per em, no OS/2: superscript 0.65 and 0.35
    auto face = open_face(font_bytes_from_memory(testing::build_sfnt({{"head", head}})), 0);
    FontHandle font = new_font_handle(face, "Bare", std::nullopt, 77, 0, false);
    TextFormat f;
    f.position = layout::model::Position::Superscript;
    f.tracking = 100.0f;
    f.h_scale = 0.0f;
    PendingRun run{0, 1, 0, font, kScriptLatin, 0, false};
    auto shaped = shape_run("x", 0, 1, font, f, run, {});
    EXPECT_NEAR(shaped.size, 7.8f, 1e-5);
    EXPECT_NEAR(shaped.baseline_offset, -4.2f, 1e-5);
    EXPECT_EQ(shaped.h_scale, 0.1f);
    EXPECT_NEAR(shaped.params.tracking, 12.0f * 0.1f * 0.1f, 1e-6);
    f.h_scale = 50.0f;
    EXPECT_EQ(shape_run("x", 0, 1, font, f, run, {}).h_scale, 10.0f);

    using layout::model::make_tag;
    std::vector<layout::model::Variation> ab{{make_tag("wght"), 700}, {make_tag("wdth"), 80}};
    std::vector<layout::model::Variation> ba{{make_tag("wdth"), 80}, {make_tag("wght"), 700}};
    auto one = variation_instance(font, ab);
    EXPECT_EQ(one->source_id, variation_instance(font, ab)->source_id);
    EXPECT_NE(one->source_id, variation_instance(font, ba)->source_id);
    EXPECT_NE(one->source_id, font->source_id);
}

}  // namespace
}  // namespace text_engine
