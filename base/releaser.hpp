#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace base {

// Lets go of references on a thread of its own, at low priority, so that freeing a large structure
// costs its owner only the hand-over. Only what may be destroyed on another thread belongs here: its
// destructors must touch nothing but atomically counted or locked state. Destroying the releaser
// lets go of everything still queued before it returns.
class Releaser {
  public:
    Releaser();
    ~Releaser();
    Releaser(const Releaser&) = delete;
    Releaser& operator=(const Releaser&) = delete;

    void release(std::shared_ptr<const void> held);
    void release(std::vector<std::shared_ptr<const void>> held);
    // The thread the references are let go of on.
    std::thread::id thread_id() const { return thread_.get_id(); }

  private:
    void run(std::stop_token stop);

    std::mutex mutex_;
    std::condition_variable_any queued_;
    std::vector<std::shared_ptr<const void>> queue_;
    std::jthread thread_;  // last: it starts once the rest is made
};

}  // namespace base
