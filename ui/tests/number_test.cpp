#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ui/number.hpp"

namespace ui {
namespace {

TEST(FormatDecimal, RoundsToEvenAndDropsTrailingZeros) {
    struct Case {
        double value;
        unsigned short decimals;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {12.5, 2, "12.5"},
        {3, 2, "3"},
        {0.1, 0, "0"},
        {-0.001, 2, "0"},
        {1234.5678, 1, "1234.6"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        // 0.125 is exact in binary, so it is a true tie; 0.15 lies just below its decimal.
        {0.125, 2, "0.12"},
        {0.15, 1, "0.1"},
        {-2.5, 0, "-2"},
        {100, 0, "100"},
        {std::nan(""), 2, "NaN"},
        {inf, 2, "inf"},
        {-inf, 0, "-inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_decimal(c.value, c.decimals), c.text) << c.value;
}

TEST(FormatDecimal, TakesAnyCountOfDecimals) {
    EXPECT_EQ(format_decimal(0.5, 65535), "0.5");
    EXPECT_EQ(format_decimal(std::numeric_limits<double>::max(), 3).size(), 309u);
}

TEST(EvaluateNumberText, ReadsSumsAgainstTheReference) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"12+4", 16},
        {"12 + 4", 16},
        {"2*(3+4)", 14},
        {"-3", -3},
        {"--3", 3},
        {"1,5", 1.5},
        {"3x4", 12},
        {"3X4", 12},
        {"3\u00D74", 12},
        {"50%", 40},
        {"10+10%", 18},
        {"*2", 160},
        {"/4", 20},
        {" *2", 160},
        {"10-2-3", 5},
        {"12/4/3", 1},
        {".5", 0.5},
        {"5.", 5},
        {"\u3000 7 \u00A0", 7},
        {"1/0", std::nullopt},
        {"1.2.3", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"12abc", std::nullopt},
        {"(1+2", std::nullopt},
        {"1+2)", std::nullopt},
        {".", std::nullopt},
        {"1e5", std::nullopt},
        {"50%%", std::nullopt},
        {"1+", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(evaluate_number_text(c.text, std::nullopt, 80), c.value) << c.text;
}

TEST(EvaluateNumberText, RefusesWhatIsNotFinite) {
    const std::string huge = "9" + std::string(40, '0');
    EXPECT_EQ(evaluate_number_text(huge + "*" + huge + "*" + huge.substr(0, 20), std::nullopt, 80),
              std::nullopt);
    EXPECT_EQ(evaluate_number_text("*2", std::nullopt, std::numeric_limits<double>::infinity()),
              std::nullopt);
    EXPECT_EQ(evaluate_number_text("*2", std::nullopt, std::nan("")), std::nullopt);
}

TEST(EvaluateNumberText, LimitsLengthAndDepth) {
    // "1+1+...+1" padded with leading zeros to the exact length.
    const auto sum_of_length = [](std::size_t bytes) {
        std::string text = "1+1";
        return std::string(bytes - text.size(), '0') + text;
    };
    EXPECT_EQ(evaluate_number_text(sum_of_length(64), std::nullopt, 80), 2);
    EXPECT_EQ(evaluate_number_text(sum_of_length(65), std::nullopt, 80), std::nullopt);
    // Trimmed white space does not count.
    EXPECT_EQ(evaluate_number_text("  " + sum_of_length(64) + "  ", std::nullopt, 80), 2);

    const auto nested = [](int depth) { return std::string(depth, '(') + "7" + std::string(depth, ')'); };
    EXPECT_EQ(evaluate_number_text(nested(15), std::nullopt, 80), 7);
    EXPECT_EQ(evaluate_number_text(nested(16), std::nullopt, 80), std::nullopt);
    // A sign opens a level as a parenthesis does.
    EXPECT_EQ(evaluate_number_text("-" + nested(14), std::nullopt, 80), -7);
    EXPECT_EQ(evaluate_number_text("-" + nested(15), std::nullopt, 80), std::nullopt);
}

TEST(EvaluateNumberText, RemovesTheUnit) {
    struct Case {
        const char* text;
        const char* unit;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"12pt", "pt", 12},           {"12 PT", "pt", 12}, {"12 pt", "PT", 12},
        {"pt", "pt", std::nullopt},   {"50%", "%", 40},    {"120 \u00B0", "\u00B0", 120},
        {"12mm", "pt", std::nullopt}, {"12", "", 12},
    };
    for (const Case& c : cases) EXPECT_EQ(evaluate_number_text(c.text, c.unit, 80), c.value) << c.text;
}

}  // namespace
}  // namespace ui
