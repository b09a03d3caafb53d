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

// The times of each assistant's recent calls for the life of the server, so that connecting anew
// does not start a fresh count: keyed by its name and its user, and by its process and its user,
// so that neither a new name nor a new process starts one either.
class CallRates {
  public:
    using Clock = std::chrono::steady_clock;

    CallRates(std::size_t max_calls, Clock::duration window) : max_calls_(max_calls), window_(window) {}

    // Whether one more call fits within the window; it is counted when it does. Safe from any thread.
    bool admit(uid_t uid, pid_t pid, const std::string& assistant, Clock::time_point now);

  private:
    using Times = std::deque<Clock::time_point>;
    template <typename Key>
    static void forget_quiet(std::map<Key, Times>& times, Clock::time_point now, Clock::duration window);
    void drop_old(Times& times, Clock::time_point now) const;

    std::size_t max_calls_;
    Clock::duration window_;
    std::mutex mutex_;
    std::map<std::pair<uid_t, std::string>, Times> by_name_;
    std::map<std::pair<uid_t, pid_t>, Times> by_process_;
};

}  // namespace ai_bridge
