#include "ai_bridge/call_rates.hpp"

namespace ai_bridge {

namespace {

// Beyond this many processes, those without a call in the window are forgotten.
constexpr std::size_t kept_processes = 64;

}  // namespace

void CallRates::forget_quiet(Clock::time_point now) {
    if (by_process_.size() < kept_processes) return;
    std::erase_if(by_process_, [&](const auto& entry) {
        return entry.second.empty() || now - entry.second.back() >= window_;
    });
}

void CallRates::drop_old(Times& times, Clock::time_point now) const {
    while (!times.empty() && now - times.front() >= window_) times.pop_front();
}

bool CallRates::admit(uid_t uid, pid_t pid, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    forget_quiet(now);
    Times& process = by_process_[{uid, pid}];
    drop_old(process, now);
    if (process.size() >= max_calls_) return false;
    process.push_back(now);
    return true;
}

}  // namespace ai_bridge
