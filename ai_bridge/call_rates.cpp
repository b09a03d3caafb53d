#include "ai_bridge/call_rates.hpp"

namespace ai_bridge {

namespace {

// Beyond this many assistants, those without a call in the window are forgotten.
constexpr std::size_t kept_assistants = 64;

}  // namespace

template <typename Key>
void CallRates::forget_quiet(std::map<Key, Times>& times, Clock::time_point now, Clock::duration window) {
    if (times.size() < kept_assistants) return;
    std::erase_if(times, [&](const auto& entry) {
        return entry.second.empty() || now - entry.second.back() >= window;
    });
}

void CallRates::drop_old(Times& times, Clock::time_point now) const {
    while (!times.empty() && now - times.front() >= window_) times.pop_front();
}

bool CallRates::admit(uid_t uid, pid_t pid, const std::string& assistant, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    forget_quiet(by_name_, now, window_);
    forget_quiet(by_process_, now, window_);
    Times& named = by_name_[{uid, assistant}];
    Times& process = by_process_[{uid, pid}];
    drop_old(named, now);
    drop_old(process, now);
    if (named.size() >= max_calls_ || process.size() >= max_calls_) return false;
    named.push_back(now);
    process.push_back(now);
    return true;
}

}  // namespace ai_bridge
