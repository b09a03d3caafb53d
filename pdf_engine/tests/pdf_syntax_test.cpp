#include "pdf_engine/pdf_syntax.hpp"

#include <gtest/gtest.h>

#include <limits>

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
