#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

#include "gui/app.hpp"

namespace gui::testing {

// Runs the App until `done` holds after it went idle; between rounds it sleeps until work is
// posted (a background job's result, a channel's value), looking again at least every 20 ms for
// what does not post. False when `done` still does not hold at the deadline.
inline bool settle_until(App& app, const std::function<bool()>& done,
                         std::chrono::milliseconds within = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (true) {
        app.run_until_idle();
        if (done()) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        app.wait_for_work(std::min(deadline, now + std::chrono::milliseconds(20)));
    }
}

}  // namespace gui::testing
