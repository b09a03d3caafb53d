#include "pdf_engine/objects.hpp"

#include <gtest/gtest.h>

#include <string>

namespace pdf_engine {
namespace {

std::optional<Item> parse(std::string_view text, std::uint64_t* end = nullptr) {
    Lexer lexer{text, 0};
    auto item = parse_object(lexer, 0);
    if (end) *end = lexer.pos;
    return item;
}

TEST(PdfParser, NumbersAndReferences) {
    struct Case {
        const char* text;
        Object value;
        std::uint64_t end;
    };
    const Case cases[] = {
        {"12 0 R", Ref{12, 0}, 6},
        {"12 0 obj", std::int64_t{12}, 2},
        {"12 70000 R", std::int64_t{12}, 2},
        {"4294967296 0 R", std::int64_t{4294967296}, 10},
        {"-3 0 R", std::int64_t{-3}, 2},
        {"1 0R", std::int64_t{1}, 1},
        {"1 0 R/X", Ref{1, 0}, 5},
        {"3.5", Other{}, 3},
        {"-.5", Other{}, 3},
        {"+inf", Other{}, 4},
        {"1e3", Other{}, 3},
        {"99999999999999999999", Other{}, 20},
        {"true", Other{}, 4},
        {"endobj", Other{}, 6},
    };
    for (const Case& c : cases) {
        std::uint64_t end = 0;
        const auto item = parse(c.text, &end);
        ASSERT_TRUE(item) << c.text;
        EXPECT_EQ(item->value, c.value) << c.text << " gave " << describe(item->value);
        EXPECT_EQ(end, c.end) << c.text;
    }
    EXPECT_EQ(parse("12 0 R")->span, (Span{0, 6}));
    for (const char* bad : {".", "1x", ")", "]", "}", "", "% only a comment"})
        EXPECT_FALSE(parse(bad)) << bad;
}

TEST(PdfParser, Strings) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"(a\\(b)", "a(b"},       {"(a(b)c)", "a(b)c"},
        {"(\\101)", "A"},         {"(\\777)", "\xFF"},
        {"(ab\\\ncd)", "abcd"},   {"(x\r\ny\rz)", "x\ny\nz"},
        {"(\\n\\t\\q)", "\n\tq"}, {"<48 65 6C6C6F>", "Hello"},
        {"<ABC>", "\xAB\xC0"},    {"<>", ""},
    };
    for (const Case& c : cases) {
        const auto item = parse(c.text);
        ASSERT_TRUE(item) << c.text;
        EXPECT_EQ(item->value, Object(Str{c.bytes})) << c.text;
    }
    for (const char* bad : {"(open", "<4G>", "(ends\\"}) EXPECT_FALSE(parse(bad)) << bad;
}

TEST(PdfParser, NamesDictionariesAndSpans) {
    EXPECT_EQ(parse("/A#20B")->value, Object(Name{"A#20B"}));
    EXPECT_EQ(parse("/")->value, Object(Name{""}));

    const std::string text = "<< /K 1 /K 2 / 1 %c\n /R 3 0 R >>";
    const auto item = parse(text);
    ASSERT_TRUE(item);
    const Dict& dict = std::get<Dict>(item->value);
    ASSERT_EQ(dict.entries.size(), 4u);
    EXPECT_EQ(dict.span, (Span{0, text.size()}));
    EXPECT_EQ(dict.entries[2].key, "");
    const Entry* k = dict_get(dict.entries, "K");
    ASSERT_TRUE(k);
    EXPECT_EQ(k->value, Object(std::int64_t{1}));
    EXPECT_EQ(k->span, (Span{3, 7}));
    EXPECT_EQ(k->value_span, (Span{6, 7}));
    EXPECT_EQ(dict_get(dict.entries, "R")->value, Object(Ref{3, 0}));
    EXPECT_FALSE(parse("<< 1 2 >>"));
    EXPECT_FALSE(parse("[1 2 % runs to the end"));
}

TEST(PdfParser, NestingIsBounded) {
    EXPECT_TRUE(parse(std::string(65, '[') + std::string(65, ']')));
    EXPECT_FALSE(parse(std::string(66, '[') + std::string(66, ']')));
}

TEST(PdfLexer, ReadUnsignedAcceptsOnlyShortDigitTokens) {
    Lexer lexer{"  42 12345678901234567890 -1", 0};
    EXPECT_EQ(read_unsigned(lexer), 42u);
    EXPECT_FALSE(read_unsigned(lexer));
    EXPECT_FALSE(read_unsigned(lexer));
}

}  // namespace
}  // namespace pdf_engine
