#include "texts/fill_placeholders.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace texts {
namespace {

TEST(FillPlaceholders, ReplacesInOnePassAndKeepsUnknownPlaceholders) {
    struct Case {
        std::string text;
        std::vector<Placeholder> pairs;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"{n} of {n}", {{"n", "3"}}, "3 of 3"},
        {"{name} and {other}", {{"name", "Body"}}, "Body and {other}"},
        {"{a}", {{"a", "{b}"}, {"b", "x"}}, "{b}"},  // values are never searched again
        {"{b}", {{"a", "1"}, {"b", "{a}"}}, "{a}"},
        {"{name} and {n}", {{"name", "{n}"}, {"n", "3"}}, "{n} and 3"},
        {"{{fonts}", {{"fonts", "a"}}, "{a"},
        {"{open", {{"open", "x"}}, "{open"},
        {"{{n}}", {{"n", "5"}}, "{5}"},
        {"{}", {{"", "x"}}, "x"},
        {"{Name}", {{"name", "x"}}, "{Name}"},
        {"{n}{n}", {{"n", "{n}"}}, "{n}{n}"},  // an inserted value is not searched again
        {"{current}/{total}", {{"current", "2"}, {"total", "5"}}, "2/5"},
        {"“{find}” – {n}", {{"find", "é"}, {"n", "12"}}, "“é” – 12"},
        {"no braces", {}, "no braces"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fill_placeholders(c.text, c.pairs), c.expected) << c.text;
    }
}

TEST(FillPlaceholders, TakesABracedListOfPairs) {
    EXPECT_EQ(fill_placeholders("Step {current} of {total}", {{"current", "1"}, {"total", "4"}}),
              "Step 1 of 4");
}

}  // namespace
}  // namespace texts
