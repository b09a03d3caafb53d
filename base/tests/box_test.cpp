#include "base/box.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

TEST(OptionalBox, ComparesWithAValueAndAnOptionalAsAnOptionalWould) {
    const base::OptionalBox<std::string> empty;
    const base::OptionalBox<std::string> link = std::string("a");
    const std::optional<std::string> none;
    const std::optional<std::string> a = "a";
    const std::optional<std::string> b = "b";

    EXPECT_TRUE(empty == none);
    EXPECT_FALSE(empty == a);
    EXPECT_FALSE(empty == std::string("a"));
    EXPECT_TRUE(link == a);
    EXPECT_FALSE(link == b);
    EXPECT_FALSE(link == none);
    EXPECT_TRUE(link == std::string("a"));
    EXPECT_FALSE(link == std::string("b"));
}

TEST(OptionalBox, HoldsANestedOptionalApartFromNone) {
    // A setting that is unset, set to none, or set: the middle state is a box holding an empty optional.
    base::OptionalBox<std::optional<int>> unset;
    base::OptionalBox<std::optional<int>> off;
    off.emplace(std::nullopt);
    base::OptionalBox<std::optional<int>> on = std::optional<int>(3);

    EXPECT_FALSE(unset.has_value());
    ASSERT_TRUE(off.has_value());
    EXPECT_FALSE(off->has_value());
    EXPECT_EQ(**on, 3);
    EXPECT_FALSE(unset == off);
    EXPECT_FALSE(off == on);
    // From a three-state optional: "set to none" stays apart from "unset".
    const base::OptionalBox<std::optional<int>> none_given =
        std::optional<std::optional<int>>(std::in_place, std::nullopt);
    const base::OptionalBox<std::optional<int>> unset_given = std::optional<std::optional<int>>();
    EXPECT_TRUE(none_given == off);
    EXPECT_TRUE(unset_given == unset);
}
