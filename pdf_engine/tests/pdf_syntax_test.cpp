#include "pdf_engine/pdf_syntax.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace pdf_engine {
namespace {

TEST(PdfSyntax, NumbersAreShortAndWithoutExponents) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1, "1"},
        {-2, "-2"},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {1e-7, "0.0000001"},
        {123456789, "10000000"},
        {-1e9, "-10000000"},
        {std::numeric_limits<double>::infinity(), "0"},
        {-0.0, "0"},
    };
    for (const Case& c : cases) {
        std::string out;
        write_number(out, pdf_coordinate(c.value));
        EXPECT_EQ(out, c.text) << c.value;
    }
    EXPECT_EQ(pdf_length(-3), 0.0f);
    EXPECT_EQ(pdf_length(std::numeric_limits<double>::quiet_NaN()), 0.0f);
    EXPECT_EQ(pdf_component(1.7), 1.0f);
}

TEST(PdfSyntax, RoundedNumbersHaveTheFewestDigitsWithinTheTolerance) {
    struct Case {
        double value, tolerance;
        const char* text;
        double read;
    };
    const Case cases[] = {
        {12.0004, 0.0005, "12", 12},
        {12.3456, 0.0005, "12.346", 12.346},
        {-63.74, 0.05, "-63.7", -63.7},
        {0.25, 0.0005, ".25", 0.25},
        {-0.25, 0.0005, "-.25", -0.25},
        {-0.0001, 0.0005, "0", 0},
        {0.05, 0.0005, ".05", 0.05},
        {-0.000123, 0, "-.000123", -0.000123},
        {100.04, 0.05, "100", 100},
        {-1234567.25, 0.0005, "-1234567.25", -1234567.25},
        {0.1234567, 0, ".123457", 0.123457},
        {1e-9, 0, "0", 0},
        {123456789, 0.5, "10000000", 10000000},
        {std::numeric_limits<double>::quiet_NaN(), 0.5, "0", 0},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_DOUBLE_EQ(write_rounded(out, c.value, c.tolerance), c.read) << c.value;
        EXPECT_EQ(out, c.text) << c.value;
    }
}

// Over a sweep of magnitudes and tolerances: the text reads back as the value returned, which lies within
// the tolerance, and one decimal fewer would not.
TEST(PdfSyntax, RoundedNumbersReadBackAsTheValueReturned) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> magnitude(-8, 7.5), closeness(-7, 0);
    for (int i = 0; i < 200000; ++i) {
        const double value = std::pow(10.0, magnitude(random)) * (i % 2 ? -1 : 1);
        const double tolerance = i % 5 == 0 ? 0.0 : std::pow(10.0, closeness(random));
        std::string out;
        const double read = write_rounded(out, value, tolerance);
        std::string text = out;
        if (text.starts_with('.')) text.insert(0, "0");
        if (text.starts_with("-.")) text.insert(1, "0");
        double parsed = NAN;
        ASSERT_EQ(std::from_chars(text.data(), text.data() + text.size(), parsed).ec, std::errc{}) << out;
        ASSERT_EQ(parsed, read) << value << " " << out;
        const double clamped = std::clamp(value, -10000000.0, 10000000.0);
        if (read == 0) {
            ASSERT_TRUE(std::fabs(clamped) <= tolerance || std::round(clamped * 1e6) == 0) << value;
            continue;
        }
        const std::size_t point = out.find('.');
        const int decimals = point == std::string::npos ? 0 : static_cast<int>(out.size() - point - 1);
        if (decimals < 6) {
            ASSERT_LE(std::fabs(read - clamped), tolerance) << value << " " << out;
        }
        if (decimals > 0) {
            const double scale = std::pow(10.0, decimals - 1);
            ASSERT_GT(std::fabs(std::round(clamped * scale) / scale - clamped), tolerance)
                << value << " " << out;
        }
    }
}

TEST(PdfSyntax, StringsEscapeOrTurnHexadecimal) {
    struct Case {
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"a(b)\\", "(a\\(b\\)\\\\)"},
        {"\n\t\x01", "(\\n\\t\\001)"},
        {"\xC3\xA9", "<C3A9>"},
        {"", "()"},
    };
    for (const Case& c : cases) {
        std::string out;
        write_string(out, c.bytes);
        EXPECT_EQ(out, c.text);
    }
}

}  // namespace
}  // namespace pdf_engine
