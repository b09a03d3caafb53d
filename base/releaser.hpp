#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/thread_cache.hpp"

namespace base {

// Lets go of references on a thread of its own, at low priority, so that freeing a large structure
// costs its owner only the hand-over. Only what may be destroyed on another thread belongs here: its
// destructors must touch nothing but atomically counted or locked state. Destroying the releaser
// lets go of everything still queued before it returns.
class Releaser {
  public:
    // `drained` runs on the releaser's thread each time it has let go of what was queued. By default it
    // gives the thread's allocator cache back: a thread that only frees never takes from its own cache,
    // so what the cache holds would stay there, of use to no other thread.
    explicit Releaser(std::function<void()> drained = give_back_thread_cache);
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
    std::function<void()> drained_;
    std::jthread thread_;  // last: it starts once the rest is made
};

}  // namespace base
