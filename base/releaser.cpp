#include "base/releaser.hpp"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <utility>

namespace base {

namespace {

// Low enough to yield to the threads that draw and compose, high enough that frees do not pile up
// on a busy machine.
constexpr int releaser_nice = 10;

}  // namespace

Releaser::Releaser(std::function<void()> drained)
    : drained_(std::move(drained)), thread_([this](std::stop_token stop) { run(std::move(stop)); }) {}

Releaser::~Releaser() {
    thread_.request_stop();
    thread_.join();
}

void Releaser::release(std::shared_ptr<const void> held) {
    if (!held) return;
    {
        const std::scoped_lock lock(mutex_);
        queue_.push_back(std::move(held));
    }
    queued_.notify_one();
}

void Releaser::release(std::vector<std::shared_ptr<const void>> held) {
    if (held.empty()) return;
    {
        const std::scoped_lock lock(mutex_);
        if (queue_.empty())
            queue_.swap(held);
        else
            for (auto& one : held) queue_.push_back(std::move(one));
    }
    queued_.notify_one();
}

void Releaser::run(std::stop_token stop) {
    ::pthread_setname_np(::pthread_self(), "releaser");
    // On Linux a thread's nice value is its own.
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), releaser_nice);
    // Swapped with the queue, so both keep their room.
    std::vector<std::shared_ptr<const void>> batch;
    while (true) {
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, stop, [this] { return !queue_.empty(); });
            if (queue_.empty()) return;  // stopped with nothing left
            batch.swap(queue_);
        }
        batch.clear();
        if (drained_) drained_();
    }
}

}  // namespace base
