#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace ai_bridge {

// The times of each assistant's recent calls, keyed by its name and its user for the life of the
// server, so that connecting anew does not start a fresh count.
class CallRates {
  public:
    using Clock = std::chrono::steady_clock;

    CallRates(std::size_t max_calls, Clock::duration window) : max_calls_(max_calls), window_(window) {}

    // Whether one more call fits within the window; it is counted when it does. Safe from any thread.
    bool admit(uid_t uid, const std::string& assistant, Clock::time_point now);

  private:
    void forget_quiet(Clock::time_point now);

    std::size_t max_calls_;
    Clock::duration window_;
    std::mutex mutex_;
    std::map<std::pair<uid_t, std::string>, std::deque<Clock::time_point>> times_;
};

}  // namespace ai_bridge
