#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <type_traits>
#include <vector>

#include "base/usable_cores.hpp"

namespace base {

// How many threads `for_each_index` uses: one for small amounts, where starting threads would cost more
// than it saves.
inline std::size_t parallel_workers(std::size_t count, std::uint64_t total_bytes) {
    constexpr std::uint64_t parallel_threshold = 16 << 20;
    if (total_bytes < parallel_threshold || count < 2) return 1;
    return std::min<std::size_t>(std::clamp<std::size_t>(usable_cores(), 1, 8), count);
}

// Calls `each(i)`, or `each(i, worker)` with the worker's number below parallel_workers(), for every i below
// `count`; large amounts of data are worked on several threads.
template <typename Each>
void for_each_index(std::size_t count, std::uint64_t total_bytes, Each&& each) {
    const auto call = [&](std::size_t i, std::size_t worker) {
        if constexpr (std::is_invocable_v<Each&, std::size_t, std::size_t>)
            each(i, worker);
        else
            each(i);
    };
    const std::size_t workers = parallel_workers(count, total_bytes);
    if (workers <= 1) {
        for (std::size_t i = 0; i < count; ++i) call(i, 0);
        return;
    }
    std::atomic<std::size_t> next = 0;
    std::vector<std::jthread> threads;
    for (std::size_t w = 0; w < workers; ++w)
        threads.emplace_back([&, w] {
            for (std::size_t i; (i = next.fetch_add(1)) < count;) call(i, w);
        });
}

}  // namespace base
