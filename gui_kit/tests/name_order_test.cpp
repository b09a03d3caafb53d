#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui_kit/name_order.hpp"

namespace gui_kit {
namespace {

TEST(NameOrder, NumbersGoByValueLettersByTheAlphabetWhateverTheirCaseOrAccentsAndNoTwoNamesTie) {
    struct Case {
        const char* first;
        const char* second;
    };
    // Each pair in the order listed.
    const Case cases[] = {
        {"Folder 2", "Folder 10"},
        {"apple", "Banana"},
        {"Banana", "cherry"},
        {"A", "a"},
        {"a", "B"},
        {"07", "7"},
        {"File 007", "File 8"},
        {"File", "File 1"},
        {"x9y", "x10"},
        {"2 Maps", "a Map"},
        {"arger", "Ärger"},
        {"Ärger", "ärger"},
        {"Ärger", "Banana"},
        {"Ångström", "Zebra"},
        {"Zebra", "Яблоко"},
        {"арбуз", "Банан"},
        {"Ελιά", "ζάχαρη"},
        {"ch 1 part 2", "ch 1 part 10"},
        {"99999999999999999999", "100000000000000000000"},
        {"v1.2", "v1.10"},
    };
    const NameOrder listed_before;
    for (const auto& c : cases) {
        EXPECT_TRUE(listed_before(c.first, c.second)) << c.first << " before " << c.second;
        EXPECT_FALSE(listed_before(c.second, c.first)) << c.second << " not before " << c.first;
    }
    for (const char* name : {"", "a", "Folder 10", "007"}) EXPECT_FALSE(listed_before(name, name)) << name;

    std::vector<std::string> names = {"b10", "B2", "a", "B10", "b2", "A"};
    std::sort(names.begin(), names.end(), [&](const auto& x, const auto& y) { return listed_before(x, y); });
    EXPECT_EQ(names, (std::vector<std::string>{"A", "a", "B2", "b2", "B10", "b10"}));
}

}  // namespace
}  // namespace gui_kit
