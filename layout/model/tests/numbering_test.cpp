#include "layout/model/numbering.hpp"

#include <gtest/gtest.h>

#include "layout/model/page_geometry.hpp"

namespace layout::model {
namespace {

TEST(Numbering, EveryStyleAtTheEdges) {
    struct Case {
        std::uint32_t number;
        const char* arabic;
        const char* roman;
        const char* letters;
    };
    const Case cases[] = {
        {0, "0", "0", ""},
        {1, "1", "I", "A"},
        {4, "4", "IV", "D"},
        {26, "26", "XXVI", "Z"},
        {27, "27", "XXVII", "AA"},
        {52, "52", "LII", "AZ"},
        {53, "53", "LIII", "BA"},
        {702, "702", "DCCII", "ZZ"},
        {703, "703", "DCCIII", "AAA"},
        {3999, "3999", "MMMCMXCIX", "EWU"},
        {4000, "4000", "4000", "EWV"},
        {1234567, "1234567", "1234567", "BRFGI"},
        {4294967295u, "4294967295", "4294967295", "MWLQKWU"},
    };
    auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(format_numbering(c.number, NumberStyle::Arabic), c.arabic);
        EXPECT_EQ(format_numbering(c.number, NumberStyle::RomanUpper), c.roman);
        EXPECT_EQ(format_numbering(c.number, NumberStyle::RomanLower), lower(c.roman));
        EXPECT_EQ(format_numbering(c.number, NumberStyle::LettersUpper), c.letters);
        EXPECT_EQ(format_numbering(c.number, NumberStyle::LettersLower), lower(c.letters));
    }
    EXPECT_EQ(format_numbering(12, static_cast<NumberStyle>(9)), "12");
}

TEST(Numbering, PageLabelsFollowTheLastSectionAtOrBeforeThePage) {
    Document doc;
    doc.pages.resize(8);
    EXPECT_EQ(page_label(doc, 3), "4");
    doc.sections = {Section{2, 1, NumberStyle::RomanLower, "p. ", ""},
                    Section{5, 4294967294u, NumberStyle::Arabic, "", ""}};
    EXPECT_EQ(page_label(doc, 1), "2");
    EXPECT_EQ(page_label(doc, 4), "p. iii");
    EXPECT_EQ(page_label(doc, 5), "4294967294");
    EXPECT_EQ(page_label(doc, 7), "4294967295");  // held at the largest 32-bit number
}

}  // namespace
}  // namespace layout::model
