#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "gui/clock.hpp"

namespace gui {

// Work posted from any thread to run on the main thread; posting wakes a waiting loop.
class MainQueue {
  public:
    void post(std::function<void()> job);
    // Takes every queued job.
    std::deque<std::function<void()>> drain();
    bool empty() const;
    // Waits until a job is posted, wake() is called or the deadline passes.
    void wait(std::optional<std::chrono::steady_clock::time_point> deadline);
    void wake();

  private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    bool woken_ = false;
};

// A fixed pool of threads for work that must not block the main thread.
class BackgroundPool {
  public:
    explicit BackgroundPool(std::size_t threads);
    ~BackgroundPool();
    BackgroundPool(const BackgroundPool&) = delete;
    BackgroundPool& operator=(const BackgroundPool&) = delete;

    void run(std::function<void()> job);

  private:
    void work(std::stop_token stop);
    std::mutex mutex_;
    std::condition_variable_any cv_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::jthread> threads_;
};

// Deadlines in a heap; equal deadlines fire in the order they were set.
class TimerHeap {
  public:
    void add(Instant deadline, std::function<void()> fire);
    // Removes and returns the callbacks due at `now`, earliest first.
    std::vector<std::function<void()>> take_due(Instant now);
    std::optional<Instant> next_deadline() const;
    bool empty() const { return entries_.empty(); }

  private:
    struct Entry {
        Instant deadline;
        std::uint64_t sequence;
        std::function<void()> fire;
    };
    static bool later(const Entry& a, const Entry& b) {
        return a.deadline != b.deadline ? a.deadline > b.deadline : a.sequence > b.sequence;
    }
    std::vector<Entry> entries_;
    std::uint64_t next_sequence_ = 0;
};

}  // namespace gui
