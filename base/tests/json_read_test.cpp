#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "base/json_parse.hpp"
#include "base/json_read.hpp"

namespace json = base::json;

namespace {

json::Value value_of(std::string_view text) {
    auto result = json::parse(text);
    if (!result) ADD_FAILURE() << text;
    return result ? std::move(result->value) : json::Value();
}

template <typename T>
std::string error_text(const std::expected<T, json::ReadError>& result) {
    return result ? "read" : result.error().to_string();
}

}  // namespace

TEST(JsonRead, WrongKindsAndRangesGiveTheReadersTexts) {
    using Reader = std::function<std::string(const json::Value&)>;
    struct Case {
        std::string_view text;
        Reader reader;
        std::string_view error;
    };
    auto u8 = [](const json::Value& v) { return error_text(json::read_u8(v)); };
    auto u32 = [](const json::Value& v) { return error_text(json::read_u32(v)); };
    auto u64 = [](const json::Value& v) { return error_text(json::read_u64(v)); };
    auto i32 = [](const json::Value& v) { return error_text(json::read_i32(v)); };
    auto f64 = [](const json::Value& v) { return error_text(json::read_f64(v)); };
    auto text = [](const json::Value& v) { return error_text(json::read_string(v)); };
    auto flag = [](const json::Value& v) { return error_text(json::read_bool(v)); };
    auto character = [](const json::Value& v) { return error_text(json::read_char(v)); };
    const Case cases[] = {
        {"3.0", u64, "invalid type: floating point `3.0`, expected u64"},
        {"-1", u64, "invalid value: integer `-1`, expected u64"},
        {"18446744073709551615", u64, "read"},
        {"256", u8, "invalid value: integer `256`, expected u8"},
        {"255", u8, "read"},
        {"4294967296", u32, "invalid value: integer `4294967296`, expected u32"},
        {"2147483648", i32, "invalid value: integer `2147483648`, expected i32"},
        {"-2147483648", i32, "read"},
        {"1e16", u64, "invalid type: floating point `1e+16`, expected u64"},
        {"\"7\"", u64, "invalid type: string \"7\", expected u64"},
        {"true", f64, "invalid type: boolean `true`, expected f64"},
        {"{}", f64, "invalid type: map, expected f64"},
        {"null", text, "invalid type: null, expected a string"},
        {"[1]", flag, "invalid type: sequence, expected a boolean"},
        {"\"a\\\"b\\n\"", flag, "invalid type: string \"a\\\"b\\n\", expected a boolean"},
        {"\"\"", character, "invalid value: string \"\", expected a character"},
        {"\"ab\"", character, "invalid value: string \"ab\", expected a character"},
        {"7", character, "invalid type: integer `7`, expected a character"},
        {"\"\xe2\x80\xa2\"", character, "read"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.reader(value_of(c.text)), c.error) << c.text;
}

TEST(JsonRead, NumbersConvertBetweenForms) {
    EXPECT_EQ(json::read_f64(value_of("3")), 3.0);
    EXPECT_EQ(json::read_f64(value_of("-3")), -3.0);
    EXPECT_EQ(json::read_f32(value_of("0.1")), 0.1f);
    EXPECT_EQ(json::read_f32(value_of("1e39")), INFINITY);
    EXPECT_EQ(json::read_f32(value_of("-1e39")), -INFINITY);
    EXPECT_EQ(json::read_f32(value_of("3.4028235e38")), 3.4028235e38f);
    EXPECT_EQ(json::read_char(value_of("\"\xe2\x80\xa2\"")), U'\u2022');
    EXPECT_EQ(json::read_i64(value_of("-9223372036854775808")), INT64_MIN);
    EXPECT_EQ(error_text(json::read_i64(value_of("9223372036854775808"))),
              "invalid value: integer `9223372036854775808`, expected i64");
}

TEST(JsonRead, RecordErrorsAndPositions) {
    EXPECT_EQ(json::ReadError::missing_field("created").to_string(), "missing field `created`");
    EXPECT_EQ(json::ReadError::duplicate_field("chunks").to_string(), "duplicate field `chunks`");
    EXPECT_EQ(json::ReadError::invalid_length(1, json::struct_with_elements("Guide", 2)).to_string(),
              "invalid length 1, expected struct Guide with 2 elements");
    EXPECT_EQ(json::ReadError::invalid_type(std::string("unit variant"), "newtype variant").to_string(),
              "invalid type: unit variant, expected newtype variant");
    EXPECT_EQ(json::ReadError::missing_field("x").to_string_at({2, 5}),
              "missing field `x` at line 2 column 5");
}

TEST(JsonRead, VariantsByNameOrOneKeyObject) {
    const std::string_view three[] = {"Top", "Middle", "Bottom"};
    const std::string_view two[] = {"A", "B"};
    const std::string_view one[] = {"Only"};

    auto bare = json::read_variant(value_of("\"Middle\""), three);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->index, 1u);
    EXPECT_EQ(bare->data, nullptr);
    json::Value wrapped = value_of(R"({"Bottom":{"x":1}})");
    auto with_data = json::read_variant(wrapped, three);
    ASSERT_TRUE(with_data);
    EXPECT_EQ(with_data->index, 2u);
    EXPECT_EQ(with_data->data, wrapped.find("Bottom"));

    EXPECT_EQ(error_text(json::read_variant(value_of("\"top\""), three)),
              "unknown variant `top`, expected one of `Top`, `Middle`, `Bottom`");
    EXPECT_EQ(error_text(json::read_variant(value_of("\"C\""), two)),
              "unknown variant `C`, expected `A` or `B`");
    EXPECT_EQ(error_text(json::read_variant(value_of("\"C\""), one)), "unknown variant `C`, expected `Only`");
    EXPECT_EQ(error_text(json::read_variant(value_of(R"({"A":1,"B":2})"), two)),
              "invalid value: map, expected map with a single key");
    EXPECT_EQ(error_text(json::read_variant(value_of("{}"), two)),
              "invalid value: map, expected map with a single key");
    EXPECT_EQ(error_text(json::read_variant(value_of("5"), two)),
              "invalid type: integer `5`, expected string or map");
}
