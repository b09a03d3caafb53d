#include "gui/executor.hpp"

#include <algorithm>
#include <utility>

namespace gui {

void MainQueue::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    cv_.notify_all();
}

std::deque<std::function<void()>> MainQueue::drain() {
    std::lock_guard lock(mutex_);
    return std::exchange(jobs_, {});
}

bool MainQueue::empty() const {
    std::lock_guard lock(mutex_);
    return jobs_.empty();
}

void MainQueue::wait(std::optional<std::chrono::steady_clock::time_point> deadline) {
    std::unique_lock lock(mutex_);
    auto ready = [&] { return !jobs_.empty() || woken_; };
    if (deadline) {
        cv_.wait_until(lock, *deadline, ready);
    } else {
        cv_.wait(lock, ready);
    }
    woken_ = false;
}

void MainQueue::wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    cv_.notify_all();
}

BackgroundPool::BackgroundPool(std::size_t threads) {
    for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i) {
        threads_.emplace_back([this](std::stop_token stop) { work(stop); });
    }
}

BackgroundPool::~BackgroundPool() {
    for (auto& thread : threads_) thread.request_stop();
    cv_.notify_all();
    threads_.clear();
}

void BackgroundPool::run(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    cv_.notify_one();
}

void BackgroundPool::work(std::stop_token stop) {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            if (!cv_.wait(lock, stop, [&] { return !jobs_.empty(); })) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

void TimerHeap::add(Instant deadline, std::function<void()> fire) {
    entries_.push_back({deadline, next_sequence_++, std::move(fire)});
    std::push_heap(entries_.begin(), entries_.end(), later);
}

std::vector<std::function<void()>> TimerHeap::take_due(Instant now) {
    std::vector<std::function<void()>> due;
    while (!entries_.empty() && entries_.front().deadline <= now) {
        std::pop_heap(entries_.begin(), entries_.end(), later);
        due.push_back(std::move(entries_.back().fire));
        entries_.pop_back();
    }
    return due;
}

std::optional<Instant> TimerHeap::next_deadline() const {
    if (entries_.empty()) return std::nullopt;
    return entries_.front().deadline;
}

}  // namespace gui
