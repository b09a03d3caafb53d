#include "base/chunk_memo.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

using List = base::CowVector<int>;

std::vector<int> sums_of(const List& list) {
    std::vector<int> sums;
    for (std::size_t c = 0; c < list.chunk_count(); ++c) {
        const auto chunk = list.chunk(c);
        sums.push_back(std::accumulate(chunk.begin(), chunk.end(), 0));
    }
    return sums;
}

// Each version of a list, edited from the last or not, gives the values a fresh count gives, and only the
// chunks the memo has not seen are read.
TEST(ChunkMemo, FollowsEachVersionReadingOnlyChunksNotSeen) {
    List first;
    // Chunks enough for a few groups of them.
    for (int i = 0; i < int((3 * List::group_size + 7) * List::chunk_size); ++i) first.push_back(i);
    List typed = first;
    typed.make_mut(3 * List::chunk_size + 2) += 1000;
    // An element added in the last, small group joins it to the one before, the chunks as many.
    List joined = first;
    joined.insert(joined.begin() + (3 * List::group_size + 2) * List::chunk_size + 1, 5);
    List typed_far = typed;
    typed_far.make_mut((2 * List::group_size + 1) * List::chunk_size) += 1000;
    List grown = typed;
    grown.insert(grown.begin() + 10, 5);
    List cut = grown;
    cut.erase(cut.begin() + 20, cut.begin() + 20 + 2 * List::chunk_size);
    List other;
    for (int i = 0; i < 40; ++i) other.push_back(-i);

    const struct {
        const char* version;
        const List* list;
        std::size_t read;
    } cases[] = {
        {"first", &first, first.chunk_count()},
        {"the same again", &first, 0},
        {"the last groups joined", &joined, 1},
        {"the groups apart again", &first, 1},
        {"one typed in place", &typed, 1},
        {"the earlier one back", &first, 1},
        {"typed again", &typed, 1},
        {"typed in another group", &typed_far, 1},
        {"typed again", &typed, 1},
        {"one inserted", &grown, 1},
        {"some removed", &cut, 1},
        {"another list", &other, other.chunk_count()},
        {"empty", nullptr, 0},
        {"the first again", &first, first.chunk_count()},
    };
    base::ChunkMemo<int, int> memo;
    const List empty;
    for (const auto& c : cases) {
        const List& list = c.list ? *c.list : empty;
        std::size_t read = 0;
        const std::vector<int>& values = memo.update(list, [&](std::span<const int> chunk) {
            ++read;
            return std::accumulate(chunk.begin(), chunk.end(), 0);
        });
        EXPECT_EQ(values, sums_of(list)) << c.version;
        EXPECT_EQ(read, c.read) << c.version;
    }
}

// The memo keeps the chunks it saw from being changed in place, so a list changed after a look is read
// again where it changed, even when nothing else holds its chunks.
TEST(ChunkMemo, AChunkChangedAfterALookIsReadAgain) {
    List list;
    for (int i = 0; i < int(3 * List::chunk_size); ++i) list.push_back(1);
    base::ChunkMemo<int, int> memo;
    const auto sum = [](std::span<const int> chunk) {
        return std::accumulate(chunk.begin(), chunk.end(), 0);
    };
    memo.update(list, sum);
    list.make_mut(List::chunk_size) = 100;
    EXPECT_EQ(memo.update(list, sum), sums_of(list));
}

}  // namespace
