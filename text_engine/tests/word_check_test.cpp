#include <gtest/gtest.h>

#include <set>
#include <string>

#include "text_engine/font_lookup.hpp"
#include "text_engine/tests/test_fonts.hpp"
#include "text_engine/word_check.hpp"

namespace text_engine {
namespace {

std::vector<std::string> words_of(std::string_view text, const std::vector<WordRange>& ranges) {
    std::vector<std::string> out;
    for (const auto& [a, b] : ranges) out.emplace_back(text.substr(a, b - a));
    return out;
}

TEST(WordCheck, OnlyWordsWorthCheckingAreAsked) {
    std::set<std::string> asked;
    WordChecker reject_all = [&](std::string_view word, std::string_view language) {
        EXPECT_EQ(language, "en-GB");
        asked.emplace(word);
        return false;
    };
    std::string text =
        "Visit www.example.com or mail me@host.org, see http://x.y/zz now. "
        "I saw a A4 2nd NASA EU UNESCO Nasa \u00C9T\u00C9 \u00DCber teh";
    auto wrong = find_misspellings(text, reject_all, "en-GB");
    EXPECT_EQ(words_of(text, wrong), (std::vector<std::string>{"Visit", "or", "mail", "see", "now", "saw",
                                                               "UNESCO", "Nasa", "\u00DCber", "teh"}));
    EXPECT_EQ(asked.count("example"), 0u);

    WordChecker accept = [](std::string_view word, std::string_view) { return word != "teh"; };
    EXPECT_EQ(words_of(text, find_misspellings(text, accept, "en")), std::vector<std::string>{"teh"});
    EXPECT_TRUE(find_misspellings("", accept, "en").empty());
    EXPECT_TRUE(find_misspellings("   \u3000 ", reject_all, "en-GB").empty());
}

TEST(WordCheck, WordRangesAndUrlSpans) {
    std::string text = "don't stop, caf\u00E9 3.14 \u4E2D\u6587 -- go";
    EXPECT_EQ(words_of(text, word_ranges(text)),
              (std::vector<std::string>{"don't", "stop", "caf\u00E9", "3.14", "\u4E2D\u6587", "go"}));
    EXPECT_EQ(words_of("abc def4 g_h", word_ranges("abc def4 g_h")),
              (std::vector<std::string>{"abc", "def4", "g_h"}));
    std::string urls = "www. www.a a@b x://y plain";
    EXPECT_EQ(words_of(urls, url_like_spans(urls)),
              (std::vector<std::string>{"www.", "www.a", "a@b", "x://y"}));
}

TEST(WordCheck, AsciiWordsMatchTheSegmenter) {
    // A non-ASCII character sends the text through the segmenter; the plain text must split the same.
    const char* texts[] = {"don't stop",      "e.g. a.b.c", "3.14, 1,000; 2;3 4:5 a:b", "'quoted' words.",
                           "x.1 1.x 1'2",     "end. Next",  "a--b (c) [d]! ?e",         "it's 'tis o'clock",
                           "a.:b 1,,2 x' 'y", "10.5.3a"};
    for (const char* t : texts) {
        std::string plain = t;
        std::string marked = plain + " é";
        auto expected = word_ranges(marked);
        expected.pop_back();
        EXPECT_EQ(word_ranges(plain), expected) << t;
    }
}

TEST(WordCheck, CharactersAndFontCharacters) {
    EXPECT_EQ(text_to_chars(" \u2605 \u00A0\u263A\t!\u3000"),
              (std::vector<char32_t>{U'\u2605', U'\u263A', U'!'}));
    FontHandle font = find_font(testing::system_collection(), [] {
        layout::model::TextFormat f;
        f.font.family = "DejaVu Sans";
        return f;
    }());
    ASSERT_TRUE(font);
    FontCharRange range{0, 0x7F, false};
    std::vector<char32_t> shown;
    while (auto c = next_font_char(font, range)) shown.push_back(*c);
    ASSERT_EQ(shown.size(), 0x7Eu - 0x21u + 1u);
    EXPECT_EQ(shown.front(), U'!');
    EXPECT_EQ(shown.back(), U'~');
    EXPECT_FALSE(next_font_char(font, range));
    FontCharRange inverted{10, 5, false};
    EXPECT_FALSE(next_font_char(font, inverted));
}

}  // namespace
}  // namespace text_engine
