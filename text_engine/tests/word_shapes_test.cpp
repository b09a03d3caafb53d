#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_engine/font_lookup.hpp"
#include "text_engine/shape_text.hpp"
#include "text_engine/tests/test_fonts.hpp"
#include "text_engine/unicode_text.hpp"
#include "text_engine/word_shapes.hpp"

namespace text_engine {
namespace {

void expect_same(const std::vector<ShapedGlyph>& a, const std::vector<ShapedGlyph>& b,
                 const std::string& what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].cluster, b[i].cluster) << what << " glyph " << i;
        EXPECT_EQ(a[i].glyph, b[i].glyph) << what << " glyph " << i;
        EXPECT_EQ(a[i].x_advance, b[i].x_advance) << what << " glyph " << i;
        EXPECT_EQ(a[i].x_offset, b[i].x_offset) << what << " glyph " << i;
        EXPECT_EQ(a[i].y_offset, b[i].y_offset) << what << " glyph " << i;
        EXPECT_EQ(a[i].unsafe_to_break, b[i].unsafe_to_break) << what << " glyph " << i;
    }
}

TEST(WordShapes, GlyphsAreThoseOfTheWholeRunInEveryFont) {
    const std::vector<std::string> texts = {
        "The harbour lantern burned quietly across the winter garden, and she walked on.",
        "office affluent fjord flight. AVA To Wa Ty. 1,234.56 \"quoted\" (aside)",
        "T A Y V W L' A. Y, \"A\" f Vo Ye P. r. y. f.",
        "  two  spaces   and trailing   ",
        "na\xC3\xAFve caf\xC3\xA9 \xE2\x80\x94 \xE2\x80\x9Cquoted\xE2\x80\x9D e\xCC\x81 tab\there",
    };
    FontCollection& fonts = testing::system_collection();
    // DejaVu Sans has a substitution that takes in the space: its runs are shaped whole.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Liberation Serif", true}, {"Noto Serif", true}, {"DejaVu Sans", false}};
    for (const auto& [name, by_words] : cases) {
        layout::model::TextFormat format;
        format.font.family = name;
        FontHandle font = find_font(fonts, format);
        ASSERT_TRUE(font) << name;
        for (const bool kerning : {true, false}) {
            ShapeParams params;
            params.script = kScriptLatin;
            params.language = "en";
            params.scale = 10.0f / font->metrics.units_per_em;
            params.tracking = kerning ? 0.0f : 0.25f;
            if (!kerning) params.features.push_back({make_tag("kern"), 0});
            WordShapeCache cache;
            for (int pass = 0; pass < 2; ++pass) {
                for (const std::string& text : texts) {
                    // A run inside a longer text, with context on both sides.
                    const std::string whole = "x " + text + " y";
                    const std::size_t end = 2 + text.size();
                    const std::string what = name + ": " + text;
                    expect_same(shape_text(whole, 2, end, *font->face, 10.0f, params, 0, &cache),
                                shape_text(whole, 2, end, *font->face, 10.0f, params, 0), what);
                }
            }
            EXPECT_EQ(cache.size() > 0, by_words) << name;
        }
    }
}

TEST(WordShapes, APieceUsedSinceTheLastTurnOutlivesTheNext) {
    WordShapeCache::Words words;
    const std::vector<WordShapeCache::Glyph> glyphs = {{5, 0, 100, 0, 0, false}, {6, 1, 120, 0, 0, true}};
    const auto add = [&](std::string_view key) {
        words.add(key, WordShapeCache::Words::hash(key), {}, glyphs);
    };
    const auto found = [&](std::string_view key) {
        return words.find(key, WordShapeCache::Words::hash(key)) != nullptr;
    };
    add("kept");
    add("dropped");
    words.turn();
    ASSERT_TRUE(found("kept"));  // brought into the newer pieces
    words.turn();
    EXPECT_TRUE(found("kept"));
    EXPECT_FALSE(found("dropped"));
    const WordShapeCache::Piece* kept = words.find("kept", WordShapeCache::Words::hash("kept"));
    const auto back = words.glyphs(*kept);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].glyph, 6u);
    EXPECT_EQ(back[1].x_advance, 120);
    EXPECT_TRUE(back[1].unsafe_to_break);
}

TEST(WordShapes, ASmallBudgetLetsPiecesGoAndShapesThemAgainAlike) {
    FontCollection& fonts = testing::system_collection();
    layout::model::TextFormat format;
    format.font.family = "Liberation Serif";
    FontHandle font = find_font(fonts, format);
    ASSERT_TRUE(font);
    ShapeParams params;
    params.script = kScriptLatin;
    params.language = "en";
    params.scale = 10.0f / font->metrics.units_per_em;
    constexpr std::size_t budget = 16 << 10;
    WordShapeCache cache(budget);
    std::size_t words = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int line = 0; line < 200; ++line) {
            std::string text;
            for (int w = 0; w < 8; ++w, ++words) text += "w" + std::to_string(line * 8 + w) + "AVa ";
            expect_same(shape_text(text, 0, text.size(), *font->face, 10.0f, params, 0, &cache),
                        shape_text(text, 0, text.size(), *font->face, 10.0f, params, 0), text);
            EXPECT_LT(cache.bytes(), 2 * budget) << text;
        }
    }
    EXPECT_GT(cache.size(), 0u);
    EXPECT_LT(cache.size(), words / 4);
}

}  // namespace
}  // namespace text_engine
