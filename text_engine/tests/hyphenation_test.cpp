#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_engine/hyphenation.hpp"

namespace text_engine {
namespace {

using Points = std::vector<std::uint64_t>;

std::u32string u32(const char32_t* s) {
    return std::u32string(s);
}

TEST(Hyphenation, RomanianFollowsItsSyllableRules) {
    struct Case {
        const char32_t* word;
        Points points;
    } cases[] = {
        {U"carte", {3}}, {U"copil", {2}}, {U"ochelari", {1, 4, 6}}, {U"aplica", {1, 4}},     {U"astmul", {3}},
        {U"aia", {}},    {U"sfnt", {}},   {U"CARTE", {3}},          {U"\u00CEnc\u0219", {}}, {U"ghete", {3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(romanian_hyphenation_points(u32(c.word)), c.points);
        std::u32string w = c.word;
        std::string utf8;
        for (char32_t ch : w) utf8 += ch < 0x80 ? std::string(1, static_cast<char>(ch)) : std::string();
        if (utf8.size() == w.size()) {
            EXPECT_EQ(hyphenation_points(utf8, "ro-RO"), c.points) << utf8;
        }
    }
}

TEST(Hyphenation, LanguageTagsSelectByPrimarySubtag) {
    EXPECT_EQ(primary_language_subtag("EN_gb"), "en");
    EXPECT_EQ(primary_language_subtag("en-US"), "en");
    EXPECT_EQ(hyphenation_language("cs"), 0);
    EXPECT_EQ(hyphenation_language("es"), 9);
    EXPECT_EQ(hyphenation_language("pt"), std::nullopt);
    EXPECT_EQ(hyphenation_language("eng"), std::nullopt);
    Points english = hyphenation_points("hyphenation", "en");
    EXPECT_EQ(english, (Points{2, 6}));  // hy-phen-ation
    EXPECT_EQ(hyphenation_points("hyphenation", "en-US"), english);
    EXPECT_EQ(hyphenation_points("hyphenation", "EN_gb"), english);
    EXPECT_TRUE(hyphenation_points("hifenização", "pt-BR").empty());
    EXPECT_TRUE(hyphenation_points("hyphenation", "").empty());
}

TEST(Hyphenation, EveryPatternLanguageSplitsAndKeepsTheWord) {
    struct Case {
        const char* tag;
        const char* word;
    } cases[] = {
        {"cs", "počítač"},        {"nl", "ontwikkeling"}, {"en", "computer"},    {"fr", "ordinateur"},
        {"de", "Silbentrennung"}, {"hu", "számítógép"},   {"it", "calcolatore"}, {"pl", "komputerowy"},
        {"sk", "počítačový"},     {"es", "ordenador"},
    };
    for (const auto& c : cases) {
        auto language = hyphenation_language(c.tag);
        ASSERT_TRUE(language) << c.tag;
        auto syllables = pattern_syllables(c.word, *language);
        ASSERT_GE(syllables.size(), 2u) << c.tag << " " << c.word;
        std::string joined;
        for (const auto& s : syllables) joined += s;
        EXPECT_EQ(joined, c.word) << c.tag;
        Points points = hyphenation_points(c.word, c.tag);
        EXPECT_EQ(points.size(), syllables.size() - 1) << c.tag;
        for (std::size_t i = 1; i < points.size(); ++i) EXPECT_LT(points[i - 1], points[i]);
    }
}

TEST(Hyphenation, CharacterSetsAndSpellingChangesAreRespected) {
    // Czech patterns are in ISO 8859-2: a letter outside it gives no points rather than wrong ones.
    EXPECT_TRUE(hyphenation_points("programov\u00E1n\u00ED\u4E2D", "cs").empty());
    // Hungarian entries that change the spelling ("ssz" as "sz-sz") are not used; the pieces still
    // spell the word.
    auto syllables = pattern_syllables("asszonnyal", 5);
    std::string joined;
    for (const auto& s : syllables) joined += s;
    EXPECT_EQ(joined, "asszonnyal");
    // One syllable gives no points.
    EXPECT_TRUE(hyphenation_points("a", "en").empty());
}

}  // namespace
}  // namespace text_engine
