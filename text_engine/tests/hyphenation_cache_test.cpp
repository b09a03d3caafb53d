#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "text_engine/hyphenation_cache.hpp"

namespace text_engine {
namespace {

using Points = std::vector<std::uint64_t>;

TEST(HyphenationCache, StaysWithinItsCapacity) {
    HyphenationCache cache(64);
    for (int i = 0; i < 1000; ++i) cache.store({"en", "word" + std::to_string(i)}, Points{2});
    EXPECT_LE(cache.size(), 64u);
    // The latest word is always held, and storing a held word again never empties anything.
    Points held;
    EXPECT_TRUE(cache.find({"en", "word999"}, held));
    const std::size_t before = cache.size();
    cache.store({"en", "word999"}, Points{3});
    EXPECT_EQ(cache.size(), before);
    ASSERT_TRUE(cache.find({"en", "word999"}, held));
    EXPECT_EQ(held, Points{3});
    EXPECT_FALSE(cache.find({"de", "word999"}, held));
}

TEST(HyphenationCache, ThreadsReadAndFillItAtOnce) {
    HyphenationCache cache;
    std::vector<std::jthread> threads;
    std::vector<int> wrong(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&cache, &wrong, t] {
            Points points;
            for (int round = 0; round < 3; ++round) {
                for (std::uint64_t i = 0; i < 500; ++i) {
                    HyphenationKey key{"en", "w" + std::to_string(i)};
                    if (!cache.find(key, points)) {
                        cache.store(key, Points{i, i + 1});
                    } else if (points != Points{i, i + 1}) {
                        ++wrong[static_cast<std::size_t>(t)];
                    }
                }
            }
        });
    }
    threads.clear();
    EXPECT_EQ(cache.size(), 500u);
    for (int w : wrong) EXPECT_EQ(w, 0);
}

}  // namespace
}  // namespace text_engine
