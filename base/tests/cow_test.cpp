#include "base/cow.hpp"
#include "base/cow_vector.hpp"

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

TEST(CowVector, ACopySharesChunksAndAWriteCopiesOnlyItsOwn) {
    using List = base::CowVector<int>;
    const std::size_t n = 3 * List::chunk_size + 5;
    List a;
    for (std::size_t i = 0; i < n; ++i) a.push_back(static_cast<int>(i));
    List b = a;
    EXPECT_EQ(a, b);

    b.make_mut(List::chunk_size + 1) = -1;
    EXPECT_EQ(a[List::chunk_size + 1], static_cast<int>(List::chunk_size + 1));
    EXPECT_EQ(b[List::chunk_size + 1], -1);
    EXPECT_EQ(&a[0], &b[0]);                                // untouched chunks stay shared
    EXPECT_NE(&a[List::chunk_size], &b[List::chunk_size]);  // the written one is b's own
    EXPECT_EQ(&a[2 * List::chunk_size], &b[2 * List::chunk_size]);
    EXPECT_NE(a, b);
}

// Insertions and removals anywhere, against a std::vector doing the same.
TEST(CowVector, ListOperationsMatchAVector) {
    using List = base::CowVector<int>;
    const std::size_t c = List::chunk_size;
    std::vector<int> expected;
    for (std::size_t i = 0; i < 2 * c + 3; ++i) expected.push_back(static_cast<int>(i));
    List list(expected);
    const List before = list;

    list.insert(list.begin() + static_cast<std::ptrdiff_t>(c), 100);
    expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(c), 100);
    list.erase(list.begin() + 1, list.begin() + 3);
    expected.erase(expected.begin() + 1, expected.begin() + 3);
    list.erase(list.end() - 1);
    expected.pop_back();
    EXPECT_EQ(list.erase_if([](int v) { return v % 7 == 0; }),
              std::erase_if(expected, [](int v) { return v % 7 == 0; }));
    list.emplace_back(7);
    expected.push_back(7);
    EXPECT_EQ(list.to_vector(), expected);
    EXPECT_EQ(list.size(), expected.size());
    EXPECT_EQ(list.back(), 7);
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), expected);

    for (int& v : list.make_mut_all()) v *= 2;
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(list[i], 2 * expected[i]);

    list.resize(c);
    EXPECT_EQ(list.size(), c);
    list.resize(c + 2);
    EXPECT_EQ(list.back(), 0);
    EXPECT_EQ(before.size(), 2 * c + 3);  // the shared original saw none of it
    EXPECT_EQ(before[2 * c + 2], static_cast<int>(2 * c + 2));
    list.clear();
    EXPECT_TRUE(list.empty());
}
