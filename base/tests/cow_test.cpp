#include "base/cow.hpp"

#include <gtest/gtest.h>

#include <vector>

TEST(Cow, CopiesOnFirstWriteOnlyWhenShared) {
    base::Cow<std::vector<int>> a(std::vector<int>{1, 2, 3});
    base::Cow<std::vector<int>> b = a;
    EXPECT_TRUE(a.shares_with(b));

    b.make_mut().push_back(4);
    EXPECT_FALSE(a.shares_with(b));
    EXPECT_EQ(a->size(), 3u);
    EXPECT_EQ(b->size(), 4u);

    const int* before = b->data();
    b.make_mut()[0] = 9;  // sole holder: no copy
    EXPECT_EQ(b->data(), before);
    EXPECT_NE(a, b);
}
