#include <gtest/gtest.h>

#include "text_engine/font_fallback.hpp"
#include "text_engine/font_lookup.hpp"
#include "text_engine/glyph_outline.hpp"
#include "text_engine/tests/test_fonts.hpp"
#include "text_engine/unicode_text.hpp"

namespace text_engine {
namespace {

TEST(ScriptSamples, TableFollowsTheRulesAndExceptions) {
    EXPECT_EQ(script_sample_text(make_tag("Hani")), U"\u4ECA");
    EXPECT_EQ(script_sample_text(make_tag("Hang")), U"\uAC00");
    EXPECT_EQ(script_sample_text(make_tag("Latn")), U"abcdefgABCDEFG");
    auto hebrew = script_sample_text(make_tag("Hebr"));
    ASSERT_EQ(hebrew.size(), 16u);
    EXPECT_EQ(hebrew.front(), U'\u0591');
    EXPECT_EQ(script_sample_text(make_tag("Zanb")).size(), 16u);
    EXPECT_TRUE(script_sample_text(make_tag("Qaaa")).empty());
}

TEST(ScriptFallbackFamilies, UnknownScriptIsRememberedEmpty) {
    FontCollection c = testing::collection_of({testing::test_font("test_sans")});
    FallbackKey key{make_tag("Qaaa"), std::nullopt, true, true};
    EXPECT_TRUE(script_fallback_families(c, key).empty());
    ASSERT_TRUE(c.script_fallback_store.contains(make_tag("Qaaa")));
    EXPECT_TRUE(c.script_fallback_store[make_tag("Qaaa")].defaults->empty());
}

TEST(ScriptFallbackFamilies, MemoStoreAndRecommendation) {
    FontCollection& c = testing::system_collection();
    FallbackKey ja{kScriptHan, std::string("ja"), false, true};
    FallbackKey ko{kScriptHan, std::string("ko"), false, true};
    auto first = script_fallback_families(c, ja);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(c.family(first[0])->name, "Noto Sans CJK JP");
    std::size_t asked = c.script_recommendation_queries;
    EXPECT_EQ(script_fallback_families(c, ja), first);  // from the memo
    auto korean = script_fallback_families(c, ko);
    ASSERT_EQ(korean.size(), 1u);
    EXPECT_EQ(c.family(korean[0])->name, "Noto Sans CJK KR");
    EXPECT_EQ(script_fallback_families(c, ja), first);  // from the store this time
    EXPECT_EQ(c.script_recommendation_queries, asked + 1);

    auto hebrew = script_fallback_families(c, FallbackKey{make_tag("Hebr"), std::nullopt, true, true});
    ASSERT_EQ(hebrew.size(), 1u);
    EXPECT_NE(c.family(hebrew[0])->name.find("Hebrew"), std::string::npos);
}

TEST(FirstFontCovering, SkipsUnknownNamesAndFamiliesLackingTheCharacter) {
    FontCollection& c = testing::system_collection();
    layout::model::TextFormat format;
    auto found = first_font_covering(
        c,
        {FamilyListEntry::by_name("No Such Family"), FamilyListEntry::by_name("DejaVu Sans"),
         FamilyListEntry::by_generic(GenericFamily::Emoji)},
        format, 0x1F9D1);
    ASSERT_TRUE(found);
    EXPECT_EQ(c.family(found->family_id)->name, "Noto Color Emoji");
    EXPECT_FALSE(first_font_covering(c, {FamilyListEntry::by_name("DejaVu Sans")}, format, 0x10FFFD));
}

TEST(FirstFontCovering, AFamilyTellsWhatItCoversWithoutHoldingItsFile) {
    const std::string path = testing::test_font("test_sans");
    FontCollection c = testing::collection_of({path});
    layout::model::TextFormat format;
    const std::vector<FamilyListEntry> families = {FamilyListEntry::by_name("Folvane Test Sans")};
    const auto found = first_font_covering(c, families, format, 'A');
    ASSERT_TRUE(found);
    EXPECT_FALSE(first_font_covering(c, families, format, 'Z'));
    // Only the character map is kept: nobody else holds the file's bytes until the face is opened.
    EXPECT_EQ(read_font_bytes(path).use_count(), 1);
    const FontHandle font = load_font(c, *found);
    ASSERT_TRUE(font);
    EXPECT_TRUE(glyph_for_char(font, 'A'));
    EXPECT_GT(read_font_bytes(path).use_count(), 1);
}

TEST(FallbackCache, DistinguishesNeverStoredFromStoredNone) {
    FontCollection c = testing::collection_of({testing::test_font("test_sans")});
    EXPECT_FALSE(fallback_cache_get(c, 'x', false, std::nullopt, 400, false).has_value());
    fallback_cache_put(c, 'x', false, std::nullopt, 400, false, nullptr);
    auto got = fallback_cache_get(c, 'x', false, std::nullopt, 400, false);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, nullptr);
    EXPECT_FALSE(fallback_cache_get(c, 'x', false, std::string("de"), 400, false).has_value());
}

}  // namespace
}  // namespace text_engine
