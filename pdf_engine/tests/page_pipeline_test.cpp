#include "pdf_engine/page_pipeline.hpp"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "pdf_engine/pdf_object_writer.hpp"

namespace pdf_engine {
namespace {

std::atomic<std::size_t> live{0};
std::atomic<std::size_t> most_live{0};

// A page that counts how many of its kind are alive at once.
struct CountedPage {
    CountedPage() {
        const std::size_t now = ++live;
        std::size_t most = most_live.load();
        while (now > most && !most_live.compare_exchange_weak(most, now)) {
        }
    }
    CountedPage(const CountedPage&) = delete;
    CountedPage& operator=(const CountedPage&) = delete;
    ~CountedPage() { --live; }

    std::size_t index = 0;
    std::string content;
};

struct Streamed {
    std::vector<std::size_t> settled;
    std::vector<std::string> taken;
    std::size_t most_held = 0;
};

Streamed stream(std::size_t count, std::size_t held) {
    most_live = 0;
    Streamed out;
    stream_pages<CountedPage>(
        count, held, [](CountedPage& page) { page.content = "page " + std::to_string(page.index); },
        [&](CountedPage& page) { out.settled.push_back(page.index); },
        [](CountedPage& page) { page.content += " written"; },
        [&](CountedPage& page) { out.taken.push_back(std::move(page.content)); });
    out.most_held = most_live;
    return out;
}

TEST(StreamPages, ALongFileHoldsOnlyAFewPagesAtOnceAndTakesThemInOrder) {
    constexpr std::size_t kPages = 3000, kHeld = 6;
    const Streamed pooled = stream(kPages, kHeld);
    Streamed single;
    {
        const tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
        single = stream(kPages, kHeld);
    }
    for (const Streamed* run : {&pooled, static_cast<const Streamed*>(&single)}) {
        ASSERT_EQ(run->taken.size(), kPages);
        EXPECT_GE(run->most_held, 1u);
        EXPECT_LE(run->most_held, kHeld);
        EXPECT_TRUE(std::is_sorted(run->settled.begin(), run->settled.end()));
        EXPECT_EQ(run->settled.size(), kPages);
        EXPECT_EQ(run->taken.front(), "page 0 written");
        EXPECT_EQ(run->taken.back(), "page 2999 written");
    }
    EXPECT_EQ(pooled.taken, single.taken);
    EXPECT_EQ(live.load(), 0u);
}

// The file keeps every page's packed stream to the end: each holds its own bytes, not the room it was
// packed in, which is about as large as the content itself.
TEST(StreamPages, APackedStreamHoldsOnlyItsOwnBytes) {
    std::string content;
    while (content.size() < 200000) content += "BT /F0 1 Tf 10 0 0 -10 56 80 Tm [(Hello)] TJ ET\n";
    Deflater deflater;
    for (int round = 0; round < 2; ++round) {
        const std::string packed = deflater.deflate(content);
        ASSERT_LT(packed.size(), content.size() / 20);
        EXPECT_LT(packed.capacity(), 2 * packed.size() + 64);
    }
}

}  // namespace
}  // namespace pdf_engine
