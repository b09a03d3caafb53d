#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace base::testing {

// Polls `done` until it holds; false when it still does not at the deadline. The deadline is far
// beyond what a busy machine needs, so reaching it means the awaited thing never came.
inline bool wait_until(const std::function<bool()>& done,
                       std::chrono::milliseconds within = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace base::testing
