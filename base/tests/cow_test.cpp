#include "base/cow.hpp"
#include "base/cow_vector.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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

namespace {

using Ints = base::CowVector<int>;
constexpr std::size_t kChunk = Ints::chunk_size;

std::vector<int> counting(std::size_t n) {
    std::vector<int> values(n);
    for (std::size_t i = 0; i < n; ++i) values[i] = static_cast<int>(i);
    return values;
}

// Every chunk holds no more than the largest; all but the last at least the smallest.
bool chunks_in_bounds(const Ints& list) {
    for (std::size_t c = 0; c < list.chunk_count(); ++c) {
        const std::size_t n = list.chunk(c).size();
        if (n == 0 || n > Ints::largest_chunk) return false;
        if (c + 1 < list.chunk_count() && n < Ints::smallest_chunk) return false;
    }
    return true;
}

std::size_t chunks_not_shared(const Ints& list, const Ints& original) {
    const auto matches = matching_chunks(list, original);
    return static_cast<std::size_t>(std::count(matches.begin(), matches.end(), Ints::npos));
}

}  // namespace

// Each edit on a copy of a ten-chunk list, against a std::vector doing the same: only the chunks it
// falls in are rebuilt, and every other one is still the original's, wherever it now starts.
TEST(CowVector, EditsRebuildOnlyTheChunksTheyTouch) {
    const auto at = [](const Ints& list, std::size_t i) {
        return list.begin() + static_cast<std::ptrdiff_t>(i);
    };
    const auto vat = [](std::vector<int>& v, std::size_t i) {
        return v.begin() + static_cast<std::ptrdiff_t>(i);
    };
    const std::size_t mid = 4 * kChunk + 3;
    struct Case {
        const char* name;
        std::function<void(Ints&, std::vector<int>&)> edit;
        std::size_t rebuilt;  // chunks of the result not shared with the original
    } cases[] = {
        {"one inserted in the middle",
         [&](Ints& l, std::vector<int>& v) {
             l.insert(at(l, mid), -1);
             v.insert(vat(v, mid), -1);
         },
         1},
        {"one inserted at the front",
         [&](Ints& l, std::vector<int>& v) {
             l.insert(l.begin(), -1);
             v.insert(v.begin(), -1);
         },
         1},
        {"one inserted at the end",
         [&](Ints& l, std::vector<int>& v) {
             l.insert(l.end(), -1);
             v.push_back(-1);
         },
         1},
        {"two chunks' worth inserted, cut in three",
         [&](Ints& l, std::vector<int>& v) {
             l.insert(at(l, mid), 2 * kChunk, -1);
             v.insert(vat(v, mid), 2 * kChunk, -1);
         },
         3},
        {"inserted one by one in the same place until split",
         [&](Ints& l, std::vector<int>& v) {
             for (std::size_t k = 0; k <= kChunk; ++k) {
                 l.insert(at(l, mid), -1);
                 v.insert(vat(v, mid), -1);
             }
         },
         2},
        {"one erased",
         [&](Ints& l, std::vector<int>& v) {
             l.erase(at(l, mid));
             v.erase(vat(v, mid));
         },
         1},
        {"a range over three chunks erased",
         [&](Ints& l, std::vector<int>& v) {
             l.erase(at(l, mid), at(l, mid + 2 * kChunk));
             v.erase(vat(v, mid), vat(v, mid + 2 * kChunk));
         },
         1},
        {"whole chunks erased",
         [&](Ints& l, std::vector<int>& v) {
             l.erase(at(l, 2 * kChunk), at(l, 4 * kChunk));
             v.erase(vat(v, 2 * kChunk), vat(v, 4 * kChunk));
         },
         0},
        {"most of a chunk erased, joined with the next",
         [&](Ints& l, std::vector<int>& v) {
             l.erase(at(l, 4 * kChunk + 1), at(l, 5 * kChunk - 1));
             v.erase(vat(v, 4 * kChunk + 1), vat(v, 5 * kChunk - 1));
         },
         1},
        {"the tail erased",
         [&](Ints& l, std::vector<int>& v) {
             l.erase(at(l, mid), l.end());
             v.erase(vat(v, mid), v.end());
         },
         1},
        {"erase_if in one chunk",
         [&](Ints& l, std::vector<int>& v) {
             const auto odd_in_fifth = [](int x) { return x / static_cast<int>(kChunk) == 4 && x % 2 == 1; };
             EXPECT_EQ(l.erase_if(odd_in_fifth), std::erase_if(v, odd_in_fifth));
         },
         1},
        {"erase_if emptying two chunks",
         [&](Ints& l, std::vector<int>& v) {
             const auto third_and_seventh = [](int x) {
                 return x / static_cast<int>(kChunk) == 2 || x / static_cast<int>(kChunk) == 6;
             };
             EXPECT_EQ(l.erase_if(third_and_seventh), std::erase_if(v, third_and_seventh));
         },
         0},
        {"erase_if thinning every chunk",
         [&](Ints& l, std::vector<int>& v) {
             const auto most = [](int x) { return x % 8 != 0; };
             EXPECT_EQ(l.erase_if(most), std::erase_if(v, most));
         },
         3},  // gathered into chunks of at least the smallest size
    };
    for (const Case& c : cases) {
        const Ints original(counting(10 * kChunk));
        Ints list = original;
        std::vector<int> expected = counting(10 * kChunk);
        c.edit(list, expected);
        EXPECT_EQ(list.to_vector(), expected) << c.name;
        EXPECT_EQ(std::vector<int>(list.begin(), list.end()), expected) << c.name;
        EXPECT_EQ(list.size(), expected.size()) << c.name;
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(list[i], expected[i]) << c.name << " at " << i;
        EXPECT_TRUE(chunks_in_bounds(list)) << c.name;
        EXPECT_EQ(chunks_not_shared(list, original), c.rebuilt) << c.name;
        EXPECT_EQ(original.to_vector(), counting(10 * kChunk)) << c.name;
        for (const base::SharedRun& run : shared_runs(list, original))
            EXPECT_EQ(&list[run.at_a + run.count - 1], &original[run.at_b + run.count - 1]) << c.name;
    }
}

// Lists of equal elements are equal however they are cut; shared chunks are not read.
TEST(CowVector, EqualityDoesNotDependOnHowChunksAreCut) {
    const Ints whole(counting(6 * kChunk));
    Ints recut = whole;
    recut.insert(recut.begin() + 5, -1);
    recut.erase(recut.begin() + 5);
    // The last of the third chunk goes back as the first of the fourth.
    recut.erase(recut.begin() + static_cast<std::ptrdiff_t>(3 * kChunk - 1));
    recut.insert(recut.begin() + static_cast<std::ptrdiff_t>(3 * kChunk - 1),
                 static_cast<int>(3 * kChunk - 1));
    EXPECT_EQ(recut.to_vector(), whole.to_vector());
    EXPECT_NE(matching_chunks(recut, whole), matching_chunks(whole, whole));
    EXPECT_EQ(recut, whole);
    EXPECT_EQ(whole, recut);
    Ints changed = recut;
    changed.make_mut(5 * kChunk) = -1;
    EXPECT_NE(changed, whole);
    changed.make_mut(5 * kChunk) = static_cast<int>(5 * kChunk);
    changed.pop_back();
    EXPECT_NE(changed, whole);
    EXPECT_EQ(Ints(), Ints(std::vector<int>{}));
}

// A list of many groups of chunks, edited where groups meet and far from them, with a copy kept after
// each edit: every copy still holds what it held, and each edit shares the chunks it does not touch.
TEST(CowVector, CopiesOfAListOfManyGroupsKeepWhatTheyHeld) {
    const std::size_t group = Ints::group_size * kChunk;  // elements of a full group
    const auto at = [](Ints& l, std::size_t i) { return l.begin() + static_cast<std::ptrdiff_t>(i); };
    const auto vat = [](std::vector<int>& v, std::size_t i) {
        return v.begin() + static_cast<std::ptrdiff_t>(i);
    };
    const std::function<void(Ints&, std::vector<int>&)> edits[] = {
        [&](Ints& l, std::vector<int>& v) { l.make_mut(group + 3) = v[group + 3] = -1; },
        [&](Ints& l, std::vector<int>& v) {  // splits a chunk at the end of a group
            l.insert(at(l, group - 1), 2 * kChunk, -2);
            v.insert(vat(v, group - 1), 2 * kChunk, -2);
        },
        [&](Ints& l, std::vector<int>& v) {  // most of a group, across two
            l.erase(at(l, group / 2), at(l, group + group / 4));
            v.erase(vat(v, group / 2), vat(v, group + group / 4));
        },
        [&](Ints& l, std::vector<int>& v) {  // grows a group past the largest
            for (std::size_t k = 0; k < 3 * group; ++k) {
                l.insert(at(l, 2 * group), static_cast<int>(k));
                v.insert(vat(v, 2 * group), static_cast<int>(k));
            }
        },
        [&](Ints& l, std::vector<int>& v) {
            const auto some = [](int x) {
                return x % 5 == 0 && x >= 3 * static_cast<int>(kChunk) && x < 5 * static_cast<int>(kChunk);
            };
            EXPECT_EQ(l.erase_if(some), std::erase_if(v, some));
        },
        [&](Ints& l, std::vector<int>& v) {
            l.resize(v.size() - group - 1);
            v.resize(v.size() - group - 1);
            for (int k = 0; k < static_cast<int>(group); ++k) {
                l.push_back(k);
                v.push_back(k);
            }
        },
        [&](Ints& l, std::vector<int>& v) {
            l.erase(l.begin(), at(l, group));
            v.erase(v.begin(), vat(v, group));
            l.make_mut_front() = v.front() = -3;
            l.make_mut_back() = v.back() = -4;
        },
    };
    Ints list(counting(5 * group + 7));
    std::vector<int> expected = counting(5 * group + 7);
    std::vector<std::pair<Ints, std::vector<int>>> kept;
    for (const auto& edit : edits) {
        kept.emplace_back(list, expected);
        edit(list, expected);
        ASSERT_EQ(list.to_vector(), expected);
        for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(list[i], expected[i]) << i;
        EXPECT_TRUE(chunks_in_bounds(list));
        const Ints& before = kept.back().first;
        std::size_t shared = 0;
        for (const base::SharedRun& run : shared_runs(list, before)) shared += run.count;
        EXPECT_GE(shared + 3 * Ints::largest_chunk, std::min(list.size(), before.size()) / 2);
        const std::size_t n = std::min(list.chunk_count(), before.chunk_count());
        std::size_t front = 0;
        while (front < n && list.chunk_id(front) == before.chunk_id(front)) ++front;
        std::size_t back = 0;
        while (back < n && list.chunk_id(list.chunk_count() - 1 - back) ==
                               before.chunk_id(before.chunk_count() - 1 - back))
            ++back;
        EXPECT_EQ(same_front_chunks(list, before), front);
        EXPECT_EQ(same_back_chunks(list, before), back);
        EXPECT_EQ(list, Ints(expected));
    }
    for (const auto& [copy, values] : kept) {
        EXPECT_EQ(copy.to_vector(), values);
        EXPECT_EQ(copy, Ints(values));
    }
}

// Runs appended a chunk at a time, onto lists cut in various ways, read and edited after as a list of
// the same values pushed one by one is; a copy made before sees none of it.
TEST(CowVector, AppendedChunksReadAndEditLikePushedValues) {
    const std::size_t group = Ints::group_size * kChunk;
    struct Case {
        std::size_t before;                 // values already in the list
        std::vector<std::size_t> appended;  // lengths of the runs appended, in turn
    };
    const Case cases[] = {
        {0, {1}},
        {0, {kChunk, kChunk, kChunk}},
        {3, {kChunk}},                          // the last chunk is filled up first
        {kChunk, {kChunk - 1, 2}},              // the last is full: a chunk of its own
        {kChunk + 1, {5 * kChunk + 3}},         // longer than the largest: cut
        {group - 2, {kChunk, kChunk, kChunk}},  // across a group's end
        {2 * group, std::vector<std::size_t>(Ints::group_size + 3, kChunk)},
    };
    for (const Case& c : cases) {
        Ints list(counting(c.before));
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(c.before / 2), list.end());
        list.insert(list.end(), c.before - c.before / 2, 0);  // a tail rebuilt, as after a cut
        std::vector<int> expected(list.begin(), list.end());
        const Ints copy = list;
        const std::vector<int> copied = expected;
        int next = 1000;
        for (const std::size_t n : c.appended) {
            std::vector<int> run(n);
            for (int& v : run) v = next++;
            expected.insert(expected.end(), run.begin(), run.end());
            const int* buffer = run.data();
            const bool whole = list.empty() || list.chunk(list.chunk_count() - 1).size() >= kChunk;
            list.append_chunk(std::move(run));
            if (whole && n <= Ints::largest_chunk) {
                EXPECT_EQ(&list.back(), buffer + n - 1);  // the run is the chunk, not copied
            }
        }
        SCOPED_TRACE(c.before);
        ASSERT_EQ(list.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(list[i], expected[i]) << i;
        EXPECT_EQ(std::vector<int>(list.begin(), list.end()), expected);
        EXPECT_TRUE(chunks_in_bounds(list));
        EXPECT_EQ(list, Ints(expected));
        EXPECT_EQ(copy.to_vector(), copied);

        list.insert(list.begin() + static_cast<std::ptrdiff_t>(expected.size() / 3), 3 * kChunk, -1);
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(expected.size() / 3), 3 * kChunk, -1);
        list.erase(list.begin() + 1, list.begin() + static_cast<std::ptrdiff_t>(expected.size() / 2));
        expected.erase(expected.begin() + 1,
                       expected.begin() + static_cast<std::ptrdiff_t>(expected.size() / 2));
        list.push_back(-2);
        expected.push_back(-2);
        EXPECT_EQ(list.to_vector(), expected);
        for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(list[i], expected[i]) << i;
        EXPECT_TRUE(chunks_in_bounds(list));
        EXPECT_EQ(copy.to_vector(), copied);
    }
}
