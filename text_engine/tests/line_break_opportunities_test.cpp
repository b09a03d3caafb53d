#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "text_engine/ascii_line_breaks.hpp"
#include "text_engine/break_items.hpp"
#include "text_engine/unicode_text.hpp"

namespace text_engine {
namespace {

using Breaks = std::vector<std::pair<std::uint64_t, bool>>;

// The segmenter's own answer, read the way the break items read it.
Breaks segmenter_breaks(const std::string& text, std::uint64_t from) {
    Breaks out;
    if (from >= text.size()) return out;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    const std::string rest = text.substr(from);
    UText* ut = utext_openUTF8(nullptr, rest.data(), static_cast<int64_t>(rest.size()), &status);
    it->setText(ut, status);
    EXPECT_TRUE(U_SUCCESS(status));
    for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next()) {
        if (b <= 0) continue;
        std::size_t at = static_cast<std::size_t>(b) - 1;
        while (at > 0 && (static_cast<unsigned char>(rest[at]) & 0xC0) == 0x80) --at;
        const char32_t c = decode_utf8(rest, at).ch;
        const bool mandatory = (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
        out.emplace_back(from + static_cast<std::uint64_t>(b), mandatory);
    }
    utext_close(ut);
    if (out.empty() || out.back().first != text.size()) out.emplace_back(text.size(), false);
    return out;
}

TEST(LineBreakOpportunities, AreTheSegmentersOnPlainAndOtherText) {
    const std::vector<std::string> texts = {
        "Even nothing am they been country what public times.",
        "She said: \"no (never) again!\" and left; why? (Because.)",
        "a-b  -c d- e - f",
        "-start, ( -open and ' -quoted",
        "one\ntwo\n\nthree\n",
        "tab\tafter\t and |pipe| here",
        "( open) [ spaced ] \"quote\" (\"both\")",
        "x / y and/or a,b a.b a:b a;b a! b? c) d] e} f",
        "Chapter 12 has 3 parts, 1999 words and an 8",
        "the 3rd time",
        "#tag @name a&b a*b a=b a<b>c a_b a~b a^b a`b",
        "'quoted' \"twice\" it's don't",
        "  leading and trailing spaces  ",
        "!?.,;:",
        "-",
        "12.5% of $30 (or +4)",
        "-5 and a-3 and 3-a",
        "caf\u00e9 cr\u00e8me br\u00fbl\u00e9e",
        "soft\u00adhyphen and non\u00a0breaking",
        "\u201ccurly\u201d \u2018quotes\u2019 and an em\u2014dash",
        "line\u2028separator and paragraph\u2029end",
        "\u65e5\u672c\u8a9e\u306e\u6587\u7ae0 mixed with text",
        "\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645",
        "carriage\r\nreturn\rand\vvertical\fform",
    };
    for (const auto& text : texts) {
        for (std::uint64_t from : {std::uint64_t{0}, std::uint64_t{3}}) {
            EXPECT_EQ(line_break_opportunities(text, from), segmenter_breaks(text, from))
                << '"' << text << "\" from " << from;
        }
    }
}

// Every short text over the characters the fast path reads, and a few it sends on, compared at random.
TEST(LineBreakOpportunities, FastPathAgreesWithTheSegmenterOnRandomText) {
    const std::string alphabet = "aZ 7\n\t|!?,.:;\"'([{)]}-/#&*@=_~+$%\\\r";
    std::mt19937 random(29);
    Breaks fast;
    int taken = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const std::size_t length = 1 + random() % 10;
        for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        if (!ascii_line_breaks(text, 0, fast)) continue;
        ++taken;
        ASSERT_EQ(fast, segmenter_breaks(text, 0)) << '"' << text << '"';
    }
    EXPECT_GT(taken, 2000);
}

}  // namespace
}  // namespace text_engine
