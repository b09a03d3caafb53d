#include "docimport/style_roles.hpp"

#include <gtest/gtest.h>

namespace docimport {
namespace {

TEST(HeadingLevelOfStyle, Names) {
    struct Case {
        const char* name;
        std::optional<std::uint8_t> level;
    };
    const Case cases[] = {
        {"  Heading 2 ", 2},
        {"heading2", 2},
        {"Heading 12", 1},
        {"Heading 7", 3},
        {"Heading 0", std::nullopt},
        {"Heading", std::nullopt},
        {"Headings", std::nullopt},
        {"Heading\u00A0"
         "3",
         3},
        {"Title", 1},
        {"Titel", 1},
        {"Titelseite", 1},
        {"Subtitle", std::nullopt},
        {"\u00dcberschrift 1", 1},
        {"\u00dcBERSCHRIFT 1", 1},
        {"berschrift 2", 2},
        {"C\u00edmsor 3", 3},
        {"Cmsor 1", 1},
        {"Nadpis 3", 3},
        {"Titre 2", 2},
        {"Titre", std::nullopt},
        {"T\u00edtulo 1", 1},
        {"Ttulo 2", 2},
        {"Head", std::nullopt},
        {"", std::nullopt},
        {"Body Text", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(heading_level_of_style(c.name), c.level) << c.name;
}

}  // namespace
}  // namespace docimport
