#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

namespace ai_bridge {

// The times of each peer process's recent calls for the life of the server, keyed by what the
// kernel tells of the connection (its process and its user), never by the name it gives: so that
// neither connecting anew nor a new name starts a fresh count, and one process's flood counts
// against no other.
class CallRates {
  public:
    using Clock = std::chrono::steady_clock;

    CallRates(std::size_t max_calls, Clock::duration window) : max_calls_(max_calls), window_(window) {}

    // Whether one more call fits within the window; it is counted when it does. Safe from any thread.
    bool admit(uid_t uid, pid_t pid, Clock::time_point now);

  private:
    using Times = std::deque<Clock::time_point>;
    void forget_quiet(Clock::time_point now);
    void drop_old(Times& times, Clock::time_point now) const;

    std::size_t max_calls_;
    Clock::duration window_;
    std::mutex mutex_;
    std::map<std::pair<uid_t, pid_t>, Times> by_process_;
};

}  // namespace ai_bridge
