#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/base64.hpp"
#include "base/utf8.hpp"

namespace utf8 = base::utf8;
namespace base64 = base::base64;

TEST(Utf8, ValidatesAndSanitizesIllFormedSequences) {
    struct Case {
        std::string input;
        bool valid;
        std::string sanitized;
    };
    const std::vector<Case> cases = {
        {"plain", true, "plain"},
        {"\xC3\xA9t\xC3\xA9", true, "\xC3\xA9t\xC3\xA9"},
        {"\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
        {"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},                                  // overlong "/"
        {"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // surrogate
        {"\xF4\x90\x80\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
        {"a\xE2\x82", false, "a\xEF\xBF\xBD"},  // truncated: one replacement
        {"\xFF"
         "b",
         false,
         "\xEF\xBF\xBD"
         "b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8::is_valid(c.input), c.valid) << c.input;
        EXPECT_EQ(utf8::sanitize(c.input), c.sanitized) << c.input;
    }
}

TEST(Utf8, IteratesCodePointsWithOffsets) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    std::vector<char32_t> cps;
    std::vector<std::size_t> offsets;
    utf8::CodePoints points(text);
    for (auto it = points.begin(); it != points.end(); ++it) {
        cps.push_back(*it);
        offsets.push_back(it.offset());
    }
    EXPECT_EQ(cps, (std::vector<char32_t>{U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}));
    EXPECT_EQ(offsets, (std::vector<std::size_t>{0, 1, 3, 6}));
    std::string round;
    for (char32_t cp : cps) utf8::append(round, cp);
    EXPECT_EQ(round, text);
    EXPECT_EQ(utf8::encode(0xD800), "\xEF\xBF\xBD");
}

TEST(Base64, RoundTripsEveryTailLength) {
    std::string bytes;
    for (int n = 0; n < 10; ++n) {
        const std::string text = base64::encode(bytes);
        auto back = base64::decode(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(std::string(back->begin(), back->end()), bytes);
        bytes += static_cast<char>(0xF0 + n);
    }
    EXPECT_EQ(base64::encode(std::string_view("foobar")), "Zm9vYmFy");
    EXPECT_EQ(base64::encode(std::string_view("fo")), "Zm8=");
}

TEST(Base64, RefusesNonCanonicalText) {
    using Kind = base64::DecodeError::Kind;
    struct Case {
        const char* text;
        Kind kind;
    };
    const Case cases[] = {
        {"Zm8", Kind::InvalidLength},                                              // missing padding
        {"Zm 8=", Kind::InvalidLength},                                            // white space
        {"Zm9v\nYmFy", Kind::InvalidLength}, {"Zm9=", Kind::NonZeroTrailingBits},  // unused bits set
        {"Zg=A", Kind::InvalidPadding},                                            // padding in the middle
        {"Z===", Kind::InvalidPadding},      {"Zm-v", Kind::InvalidCharacter},
    };
    for (const auto& c : cases) {
        auto result = base64::decode(c.text);
        ASSERT_FALSE(result.has_value()) << c.text;
        EXPECT_EQ(result.error().kind, c.kind) << c.text;
    }
}
