#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace quirel_app::editor {

// Saves of one document write in the order they started, so the file on disk is the last save's.
// A ticket is taken on the main thread when the save starts; its job waits for its turn before writing.
class SaveOrder {
  public:
    std::uint64_t take_ticket() {
        std::lock_guard lock(mutex_);
        return next_++;
    }
    void wait_turn(std::uint64_t ticket) {
        std::unique_lock lock(mutex_);
        turn_.wait(lock, [&] { return serving_ == ticket; });
    }
    void done(std::uint64_t ticket) {
        {
            std::lock_guard lock(mutex_);
            if (serving_ == ticket) ++serving_;
        }
        turn_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable turn_;
    std::uint64_t next_ = 0;
    std::uint64_t serving_ = 0;
};

}  // namespace quirel_app::editor
