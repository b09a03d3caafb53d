#include "shell/self_test_book_lists.hpp"

#include <gtest/gtest.h>

namespace shell {
namespace {

// A counter style's suffix is read as a reader shows it, escapes undone and the space after it dropped;
// each numbered item takes its list's, a list naming none the point, and a bullet list's items none.
TEST(BookLists, EachNumberedItemShowsItsListsSuffix) {
    const auto counters = book_counter_suffixes(
        "@counter-style n-a { system: extends decimal; suffix: \") \"; }\n"
        ".n-a { list-style-type: n-a; }\n"
        "@counter-style n-q{system: extends upper-roman; suffix: '\\\"\\\\ '}\n"
        "@counter-style n-none { system: extends decimal; suffix: \" \"; }\n"
        "@counter-style n-plain { system: extends decimal; }\n");
    EXPECT_EQ(counters, (std::map<std::string, std::string>{
                            {"n-a", ")"}, {"n-q", "\"\\"}, {"n-none", ""}, {"n-plain", "."}}));
    EXPECT_EQ(
        book_number_suffixes("<ol class=\"n-a\"><li>a<ul><li>b</li></ul><ol class=\"n-none\"><li>c</li>"
                             "</ol></li><li>d</li></ol><ol><li>e</li></ol><ol class=\"other\"><li>f</li>"
                             "</ol>",
                             counters),
        (std::vector<std::string>{")", "", ")", ".", "."}));
}

}  // namespace
}  // namespace shell
