#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace doc {

// Calls `each(i)` for every i below `count`, on several threads when the work is large enough to pay for
// them. Large package entries are read and hashed this way; small documents stay on the calling thread.
template <typename Each>
void for_each_index(std::size_t count, std::uint64_t total_bytes, Each&& each) {
    constexpr std::uint64_t parallel_threshold = 16 << 20;
    const std::size_t threads = total_bytes < parallel_threshold
                                    ? 1
                                    : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    if (threads <= 1 || count < 2) {
        for (std::size_t i = 0; i < count; ++i) each(i);
        return;
    }
    std::atomic<std::size_t> next = 0;
    std::vector<std::jthread> workers;
    for (std::size_t t = 0; t < std::min(threads, count); ++t)
        workers.emplace_back([&] {
            for (std::size_t i; (i = next.fetch_add(1)) < count;) each(i);
        });
}

}  // namespace doc
