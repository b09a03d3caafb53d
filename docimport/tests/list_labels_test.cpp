#include "docimport/list_labels.hpp"

#include <gtest/gtest.h>

#include "docimport/links.hpp"

namespace docimport {
namespace {

TEST(ListNumberLabel, Formats) {
    struct Case {
        std::uint64_t n;
        const char* format;
        const char* label;
    };
    const Case cases[] = {
        {3, "1", "3."},
        {3, "decimal", "3."},
        {3, "", "3."},
        {1, "A", "A."},
        {26, "A", "Z."},
        {27, "A", "AA."},
        {28, "a", "ab."},
        {702, "upperLetter", "ZZ."},
        {703, "lowerLetter", "aaa."},
        {4, "I", "IV."},
        {1994, "I", "MCMXCIV."},
        {3999, "i", "mmmcmxcix."},
        {4000, "I", "4000."},
        {9, "lowerRoman", "ix."},
        {14, "upperRoman", "XIV."},
        {0, "1", "0."},
        {0, "A", "."},
        {0, "i", "."},
        {5, "bullet", "5."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list_number_label(c.n, c.format), c.label) << c.n << " " << c.format;
}

TEST(IsOutwardLink, OnlyWebAndMailAddresses) {
    EXPECT_TRUE(is_outward_link("http://a.example"));
    EXPECT_TRUE(is_outward_link("HTTPS://a.example/x"));
    EXPECT_TRUE(is_outward_link("MailTo:someone@a.example"));
    EXPECT_TRUE(is_outward_link("mailto:"));
    EXPECT_FALSE(is_outward_link("ftp://a.example"));
    EXPECT_FALSE(is_outward_link("#anchor"));
    EXPECT_FALSE(is_outward_link("chapter2.html"));
    EXPECT_FALSE(is_outward_link("http:/"));
    EXPECT_FALSE(is_outward_link(" http://a.example"));
}

}  // namespace
}  // namespace docimport
