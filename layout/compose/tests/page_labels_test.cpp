#include "layout/compose/page_labels.hpp"

#include <gtest/gtest.h>

namespace layout::compose {
namespace {

using model::NumberStyle;
using model::Section;

TEST(PageLabels, SectionsByGreatestStart) {
    struct Case {
        std::vector<Section> sections;
        std::uint64_t page;
        std::string expected;
    };
    const std::vector<Section> two{{4, 1, NumberStyle::RomanLower, "", ""},
                                   {0, 1, NumberStyle::Arabic, "", ""}};
    const Case cases[] = {
        {{}, 0, "1"},
        {{}, 9, "10"},
        {two, 3, "4"},
        {two, 4, "i"},  // the later start wins though it comes first
        {two, 7, "iv"},
        {{{9, 1, NumberStyle::Arabic, "x", ""}}, 2, "3"},
        {{{0, 1, NumberStyle::Arabic, "a-", ""}, {0, 7, NumberStyle::Arabic, "b-", ""}}, 0, "b-7"},
        {{{0, 0, NumberStyle::LettersUpper, "P", ""}}, 0, "P"},
        {{{0, 0, NumberStyle::LettersUpper, "P", ""}}, 1, "PA"},
        {{{0, 0, NumberStyle::RomanUpper, "R", ""}}, 0, "R0"},
        {{{0, 3996, NumberStyle::RomanUpper, "", ""}}, 4, "4000"},
        {{{2, 1, NumberStyle::LettersLower, "", ""}}, 28, "aa"},
        {{{0, 4294967295u, NumberStyle::Arabic, "", ""}}, 12, "4294967295"},
        {{{0, 3, NumberStyle::Arabic, "Anh\xC3\xA4ng -", ""}}, 0, "Anh\xC3\xA4ng -3"},
    };
    for (const Case& c : cases) EXPECT_EQ(page_label(c.sections, c.page), c.expected) << c.expected;
}

}  // namespace
}  // namespace layout::compose
