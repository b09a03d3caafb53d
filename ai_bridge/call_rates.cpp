#include "ai_bridge/call_rates.hpp"

namespace ai_bridge {

namespace {

// Beyond this many assistants, those without a call in the window are forgotten.
constexpr std::size_t kept_assistants = 64;

}  // namespace

bool CallRates::admit(uid_t uid, const std::string& assistant, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (times_.size() >= kept_assistants) forget_quiet(now);
    auto& times = times_[{uid, assistant}];
    while (!times.empty() && now - times.front() >= window_) times.pop_front();
    if (times.size() >= max_calls_) return false;
    times.push_back(now);
    return true;
}

void CallRates::forget_quiet(Clock::time_point now) {
    std::erase_if(times_, [&](const auto& entry) {
        return entry.second.empty() || now - entry.second.back() >= window_;
    });
}

}  // namespace ai_bridge
