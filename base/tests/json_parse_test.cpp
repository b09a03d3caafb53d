#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <random>
#include <string>

#include "base/json_parse.hpp"
#include "base/json_parse_part.hpp"
#include "base/json_write.hpp"

namespace json = base::json;

namespace {

json::Value parsed(std::string_view text) {
    auto result = json::parse(text);
    if (!result) ADD_FAILURE() << text << ": " << result.error().to_string();
    return result ? std::move(result->value) : json::Value();
}

std::string error_of(std::string_view text) {
    auto result = json::parse(text);
    return result ? "parsed" : result.error().to_string();
}

}  // namespace

TEST(JsonParse, KeepsTheThreeNumberFormsApart) {
    EXPECT_EQ(parsed("0").kind(), json::Kind::u64);
    EXPECT_EQ(parsed("18446744073709551615").as_u64(), UINT64_MAX);
    EXPECT_EQ(parsed("-1").as_i64(), -1);
    EXPECT_EQ(parsed("-9223372036854775808").as_i64(), INT64_MIN);
    EXPECT_EQ(parsed("-0").kind(), json::Kind::u64);
    EXPECT_EQ(parsed("2.0").kind(), json::Kind::f64);
    EXPECT_EQ(parsed("2e0").kind(), json::Kind::f64);
    EXPECT_EQ(parsed("-1.5E-7").as_f64(), -1.5e-7);
    // Beyond 64 bits an integer reads as the nearest double.
    EXPECT_EQ(parsed("18446744073709551616").as_f64(), 18446744073709551616.0);
    EXPECT_EQ(parsed("-9223372036854775809").as_f64(), -9223372036854775808.0);
    EXPECT_EQ(parsed("1e-400").as_f64(), 0.0);
    EXPECT_EQ(parsed("4.9e-324").as_f64(), 4.9e-324);
}

TEST(JsonParse, ReadsEscapesAndUtf8) {
    EXPECT_EQ(parsed(R"("a\"b\\c\/d\b\f\n\r\t")").as_string(), "a\"b\\c/d\b\f\n\r\t");
    EXPECT_EQ(parsed(R"("\u00e9\u2022")").as_string(), "\xc3\xa9\xe2\x80\xa2");
    EXPECT_EQ(parsed(R"("\ud83d\ude00")").as_string(), "\xf0\x9f\x98\x80");
    EXPECT_EQ(parsed("\"caf\xc3\xa9 \xf0\x9f\x98\x80 long enough to pass the fast scan\"").as_string(),
              "caf\xc3\xa9 \xf0\x9f\x98\x80 long enough to pass the fast scan");
    EXPECT_EQ(parsed(" \t\r\n[ 1 , {\"k\" : null } ]\n").size(), 2u);
}

TEST(JsonParse, ErrorsNameTheirLineAndColumn) {
    struct Case {
        std::string_view text;
        std::string_view error;
    };
    const Case cases[] = {
        {"", "EOF while parsing a value at line 1 column 1"},
        {"[1,\n2", "EOF while parsing a list at line 2 column 2"},
        {"{\"a\":1", "EOF while parsing an object at line 1 column 7"},
        {"\"abc", "EOF while parsing a string at line 1 column 5"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"{\"a\":1 \"b\"}", "expected `,` or `}` at line 1 column 8"},
        {"{\"a\" 1}", "expected `:` at line 1 column 6"},
        {"{1:2}", "key must be a string at line 1 column 2"},
        {"[1,]", "trailing comma at line 1 column 4"},
        {"{\"a\":1,}", "trailing comma at line 1 column 8"},
        {"[tru]", "expected ident at line 1 column 2"},
        {"x", "expected value at line 1 column 1"},
        {"01", "invalid number at line 1 column 1"},
        {"1.", "EOF while parsing a value at line 1 column 3"},
        {"1.e5", "invalid number at line 1 column 3"},
        {"-", "EOF while parsing a value at line 1 column 2"},
        {"1e999", "number out of range at line 1 column 1"},
        {"\"a\\x\"", "invalid escape at line 1 column 3"},
        {"\"\\u12G4\"", "invalid escape at line 1 column 6"},
        {"\"\\ud800\"", "lone leading surrogate in hex escape at line 1 column 2"},
        {"\"\\udc00\"", "invalid unicode code point at line 1 column 2"},
        {"\"a\tb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        {"\"\xc3\x28\"", "invalid unicode code point at line 1 column 2"},
        {"\"\xed\xa0\x80\"", "invalid unicode code point at line 1 column 2"},
        {"{} {}", "trailing characters at line 1 column 4"},
        {"1\n\n  x", "trailing characters at line 3 column 3"},
    };
    for (const Case& c : cases) EXPECT_EQ(error_of(c.text), c.error) << c.text;
}

TEST(JsonParse, RefusesNestingBeyond127Levels) {
    std::string ok = std::string(127, '[') + std::string(127, ']');
    EXPECT_TRUE(json::parse(ok));
    std::string deep = std::string(128, '[') + std::string(128, ']');
    EXPECT_EQ(error_of(deep), "recursion limit exceeded at line 1 column 128");
    std::string objects;
    for (int i = 0; i < 128; ++i) objects += "{\"a\":";
    EXPECT_EQ(error_of(objects), "recursion limit exceeded at line 1 column 636");
}

TEST(JsonParse, ReportsDuplicateKeysKeepingTheFirstPositionAndTheLaterValue) {
    auto result = json::parse("{\"a\":1,\"b\":[{\"x/~\":{\"k\":1,\n\"k\":2}}],\"a\":3}");
    ASSERT_TRUE(result);
    EXPECT_EQ(json::write_compact(result->value), R"({"a":3,"b":[{"x/~":{"k":2}}]})");
    ASSERT_EQ(result->duplicates.size(), 2u);
    EXPECT_EQ(result->duplicates[0].object_path, "/b/0/x~1~0");
    EXPECT_EQ(result->duplicates[0].key, "k");
    EXPECT_EQ(result->duplicates[0].position, (json::Position{2, 1}));
    EXPECT_EQ(result->duplicates[1].object_path, "");
    EXPECT_EQ(result->duplicates[1].key, "a");
    EXPECT_EQ(result->duplicates[1].position, (json::Position{2, 10}));
}

TEST(JsonParse, PlacesManyDuplicatesOnTheirLines) {
    std::string text = "[";
    for (int i = 0; i < 50; ++i) text += std::string(i == 0 ? "" : ",\n") + "{\"k\":1,\n  \"k\":2, \"k\":3}";
    text += "]";
    auto result = json::parse(text);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->duplicates.size(), 100u);
    for (std::size_t i = 0; i < 50; ++i) {
        EXPECT_EQ(result->duplicates[2 * i].position,
                  (json::Position{static_cast<std::uint32_t>(2 * i + 2), 3}));
        EXPECT_EQ(result->duplicates[2 * i + 1].position,
                  (json::Position{static_cast<std::uint32_t>(2 * i + 2), 10}));
    }
}

TEST(JsonParsePart, ReadsOneValueAndTellsWhereItEnds) {
    const std::string_view text = R"([1, {"a": [2], "a": 3} ,4])";
    auto part = json::parse_part(text, 3, 1);
    ASSERT_TRUE(part);
    EXPECT_EQ(json::write_compact(part->value), R"({"a":3})");
    EXPECT_EQ(text.substr(part->end), " ,4]");

    auto broken = json::parse_part("[1,\n {\"a\" 2}]", 3, 1);
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().to_string(), "expected `:` at line 2 column 7");
}

TEST(JsonParsePart, CountsTheContainersAroundItTowardsTheLimit) {
    for (std::size_t around : {0u, 1u, 4u, 100u}) {
        const std::size_t inside = json::max_depth - around;
        const std::string fits = std::string(inside, '[') + std::string(inside, ']');
        const std::string deeper = "[" + fits + "]";
        EXPECT_TRUE(json::parse_part(fits, 0, around)) << around;
        auto refused = json::parse_part(deeper, 0, around);
        ASSERT_FALSE(refused) << around;
        EXPECT_EQ(refused.error().code, json::ParseError::Code::recursion_limit);
    }
}

TEST(JsonParsePart, SkipsAValueAsReadingWouldReadIt) {
    // Each text read as a value one level deep, twice by one parser: what a failed read leaves behind
    // must not change the next.
    const std::string_view texts[] = {
        R"({"a": [1, 2.5e3, -0, true, false, null], "a": {"b": "x\u00e9\ud83d\ude00"}} ,)",
        R"(  "plain" ])",
        R"([[[]], {}, ""])",
        R"({"a" 1})",
        R"({"a": 1,})",
        R"([1 2])",
        R"("\ud800")",
        "\"caf\xc3\"",
        "\"tab\there\"",
        R"(1e999)",
        R"(01)",
        R"(-)",
        R"(tru)",
        R"({"k": [1, {"n": nul}]})",
        R"({)",
        R"(["\q"])",
        "",
    };
    for (std::string_view text : texts) {
        json::PartParser reader(text);
        for (int round = 0; round < 2; ++round) {
            auto read = reader.part(0, 1);
            auto skipped = reader.skip(0, 1);
            ASSERT_EQ(read.has_value(), skipped.has_value()) << text;
            if (read) {
                EXPECT_EQ(read->end, *skipped) << text;
                auto alone = json::parse_part(text, 0, 1);
                ASSERT_TRUE(alone);
                EXPECT_EQ(alone->value, read->value) << text;
            } else {
                EXPECT_EQ(read.error().to_string(), skipped.error().to_string()) << text;
                EXPECT_EQ(json::parse_part(text, 0, 1).error().to_string(), read.error().to_string()) << text;
            }
        }
    }
    const std::string deep = std::string(json::max_depth, '[') + std::string(json::max_depth, ']');
    json::PartParser reader(deep);
    EXPECT_EQ(reader.skip(0, 0).value(), deep.size());
    EXPECT_EQ(reader.skip(0, 1).error().code, json::ParseError::Code::recursion_limit);
}

// Short decimals take a quicker conversion: it must give the bits the full one gives, at every length
// and scale, around the limits of the quicker one and beyond them.
TEST(JsonParse, DecimalsReadAsTheFullConversionReadsThem) {
    std::mt19937_64 random(7);
    std::vector<std::string> texts = {
        "0.0", "-0.0",  "1e22",  "1e23", "9007199254740992.0",   "9007199254740993.0",
        "0.1", "1e-22", "1e-23", "4.35", "123456789012345678e-5"};
    for (int i = 0; i < 20000; ++i) {
        std::string digits = std::to_string(random() % 9 + 1);
        for (std::uint64_t n = random() % 18; n > 0; --n) digits += static_cast<char>('0' + random() % 10);
        const std::size_t point = random() % digits.size() + 1;
        std::string text = (random() % 2 ? "-" : "") + digits.substr(0, point) + "." +
                           (point < digits.size() ? digits.substr(point) : "0");
        if (random() % 3 == 0) text += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
        texts.push_back(std::move(text));
    }
    for (const std::string& text : texts) {
        double expected = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        auto parsed = json::parse(text);
        ASSERT_TRUE(parsed) << text;
        const double read = parsed->value.as_f64();
        ASSERT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(expected)) << text;
    }
}

// One parser taking many parts reads each as a fresh one would, also after a part that failed.
TEST(JsonParsePart, AParserUsedAgainReadsEachPartAfresh) {
    const std::string_view text = R"([{"a":[1,{"b":2}]}, {"a" 2}, "x\"y\u00e9z", {"c":[3]}, [4,)";
    json::PartParser parser(text);
    for (int round = 0; round < 2; ++round) {
        for (std::size_t offset : {1u, 19u, 40u, 28u, 40u, 50u}) {
            SCOPED_TRACE(offset);
            auto again = parser.part(offset, 1);
            auto fresh = json::parse_part(text, offset, 1);
            ASSERT_EQ(again.has_value(), fresh.has_value());
            if (fresh) {
                EXPECT_EQ(json::write_compact(again->value), json::write_compact(fresh->value));
                EXPECT_EQ(again->end, fresh->end);
            } else {
                EXPECT_EQ(again.error(), fresh.error());
            }
        }
        std::string out = "left over";
        EXPECT_EQ(parser.string(28, out), json::parse_string_part(text, 28, out));
        EXPECT_EQ(out, "x\"y\u00e9z");
    }
}

// Escaped strings are copied a stretch at a time: a fault after an escape is placed where it stands.
TEST(JsonParse, PlacesFaultsAfterAnEscape) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\"ab\\ncd\x01\"",
         "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 8"},
        {"\"ab\\ncd\xff\"", "invalid unicode code point at line 1 column 8"},
        {"\"ab\\n\xc3\xa9\xc3\"", "invalid unicode code point at line 1 column 8"},
        {"\"ab\\ncdefghijklmnop", "EOF while parsing a string at line 1 column 20"},
    };
    for (const auto& [text, message] : cases) {
        auto parsed = json::parse(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_EQ(parsed.error().to_string(), message);
    }
}

TEST(JsonParse, FindsDuplicatesInLargeObjects) {
    std::string text = "{";
    for (int i = 0; i < 300; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"k150\":true,\"k299\":false}";
    auto result = json::parse(text);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->value.size(), 300u);
    ASSERT_EQ(result->duplicates.size(), 2u);
    EXPECT_EQ(result->duplicates[0].key, "k150");
    EXPECT_EQ(result->duplicates[1].key, "k299");
    EXPECT_EQ(*result->value.find("k150"), json::Value(true));
    EXPECT_EQ(result->value.members()[299].key(), "k299");
}

TEST(JsonParse, LocatesWhereAValueEnds) {
    std::string_view text = R"({"a":{"b":[1,22],"c~/":"x"}})";
    EXPECT_EQ(json::locate(text, "/a/b/1"), (json::Position{1, 15}));
    EXPECT_EQ(json::locate(text, "/a"), (json::Position{1, 27}));
    EXPECT_EQ(json::locate(text, "/a/c~0~1"), (json::Position{1, 26}));
    EXPECT_EQ(json::locate(text, ""), (json::Position{1, 28}));
    EXPECT_EQ(json::locate(text, "/a/b/2"), std::nullopt);
    EXPECT_EQ(json::locate("[1,", ""), std::nullopt);
    EXPECT_EQ(json::locate("{\"k\":1,\"k\":[2]}", "/k"), (json::Position{1, 6}));
}
