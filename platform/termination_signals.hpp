#pragma once

#include <functional>
#include <thread>

namespace platform {

// SIGTERM and SIGINT turned into calls of `on_signal` on a thread of its own, through a self-pipe:
// the handler only writes a byte. One watcher at a time; the default handling comes back when it
// is destroyed.
class TerminationSignals {
  public:
    explicit TerminationSignals(std::function<void(int signal_number)> on_signal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

  private:
    std::function<void(int)> on_signal_;
    std::thread thread_;
};

}  // namespace platform
