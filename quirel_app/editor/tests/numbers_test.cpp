#include <gtest/gtest.h>

#include <cmath>

#include "quirel_app/editor/numbers.hpp"

namespace quirel_app::editor {
namespace {

using doc_format::Units;

TEST(Numbers, FormatNumber) {
    struct Case {
        std::uint16_t decimals;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {2, 1.5, "1.5"},       {2, 3.0, "3"},        {2, 1.005, "1"},        {1, 0.25, "0.2"},
        {1, -0.04, "0"},       {0, 2.5, "2"},        {0, -0.4, "0"},         {2, 1234.5, "1234.5"},
        {3, 0.1 + 0.2, "0.3"}, {2, -0.001, "0"},     {0, 120.0, "120"},      {2, -7.25, "-7.25"},
        {2, NAN, "NaN"},       {2, INFINITY, "inf"}, {2, -INFINITY, "-inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_number(c.decimals, c.value), c.text) << c.value;
    EXPECT_EQ(format_number(65535, 0.5), "0.5");
}

TEST(Numbers, Calculator) {
    struct Case {
        std::u32string input;
        std::optional<double> value;
        std::size_t cursor;  // where the cursor stands after a success
    };
    const auto nested = [](int n) {
        return std::u32string(static_cast<std::size_t>(n), U'(') + U"5" +
               std::u32string(static_cast<std::size_t>(n), U')');
    };
    const std::u32string minus33 = std::u32string(33, U'-') + U"5";
    const std::u32string minus32 = std::u32string(32, U'-') + U"5";
    const Case cases[] = {
        {U"2+3*4", 14, 5}, {U"(2+3)*4", 20, 7}, {U"10/4/5", 0.5, 6}, {U"2x3", 6, 3},      {U"2\u00D73", 6, 3},
        {U"2X3", 2, 1},    {U"--5", 5, 3},      {U"-(2+3)", -5, 6},  {U"+7", 7, 2},       {U"1.2.3", {}, 0},
        {U".", {}, 0},     {U"", {}, 0},        {U"*5", {}, 0},      {U"5.", 5, 2},       {U".5", 0.5, 2},
        {U"3+", {}, 0},    {U"3)", 3, 1},       {nested(32), 5, 65}, {nested(33), {}, 0}, {minus33, {}, 0},
        {minus32, 5, 33},  {U"1-2-3", -4, 5},
    };
    for (const auto& c : cases) {
        std::size_t cursor = 0;
        const auto value = parse_product(c.input, cursor, 0);
        ASSERT_EQ(value.has_value(), c.value.has_value()) << c.input.size();
        if (!value) continue;
        EXPECT_DOUBLE_EQ(*value, *c.value);
        EXPECT_EQ(cursor, c.cursor);
    }
    std::size_t cursor = 0;
    const auto infinite = parse_product(U"1/0", cursor, 0);
    ASSERT_TRUE(infinite);
    EXPECT_TRUE(std::isinf(*infinite));
}

TEST(Numbers, SizeLabels) {
    const double w = 595.276, h = 841.89;
    EXPECT_EQ(format_size_in_units(Units::Millimetres, w, h), "210 \u00D7 297 mm");
    EXPECT_EQ(format_size_in_units(Units::Centimetres, w, h), "21 \u00D7 29.7 cm");
    EXPECT_EQ(format_size_in_units(Units::Inches, w, h), "8.27 \u00D7 11.69 in");
    EXPECT_EQ(format_size_in_units(Units::Points, w, h), "595.3 \u00D7 841.9 pt");
    EXPECT_EQ(format_size_in_units(Units::Picas, w, h), "49.6 \u00D7 70.2 pc");
    EXPECT_EQ(format_size_in_units(Units::Points, 100, 50), "100 \u00D7 50 pt");
}

}  // namespace
}  // namespace quirel_app::editor
