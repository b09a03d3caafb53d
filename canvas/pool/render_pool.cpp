#include "canvas/pool/render_pool.hpp"

#include <fmt/format.h>
#include <pthread.h>

#include <algorithm>
#include <exception>
#include <string>
#include <thread>

#include "base/log.hpp"
#include "base/thread_cache.hpp"
#include "base/usable_cores.hpp"

namespace canvas::pool {

std::size_t render_thread_count(long processors) {
    if (processors <= 0) return 2;
    return static_cast<std::size_t>(std::clamp(processors - 2, 2L, 65535L));
}

void RenderPool::spawn(TileJob job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    ready_.notify_one();
}

void RenderPool::work() {
    // Once the queue runs dry a thread gives its allocator cache back: the blocks it keeps are of no use to
    // the other threads until it draws again, and with a thread for nearly every core, each holding its
    // own, the caches of a burst of tiles at every key add up to megabytes held between the keys.
    bool worked = false;
    for (;;) {
        std::unique_lock lock(mutex_);
        const auto ready = [&] { return !queue_.empty(); };
        if (worked && !ready()) {
            lock.unlock();
            base::give_back_thread_cache();
            worked = false;
            continue;
        }
        ready_.wait(lock, ready);
        TileJob job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        run_tile_job(std::move(job));
        worked = true;
    }
}

TilePool* render_pool() {
    static TilePool* const pool = []() -> TilePool* {
        // Never freed: its threads run until the process ends.
        auto* built = new RenderPool;
        // As many as the cores it may run on: with a thread for every core of the machine, a process held to
        // a few of them by taskset or a container had its tiles drawn by threads waiting for one another.
        const std::size_t count = render_thread_count(static_cast<long>(base::usable_cores()));
        try {
            for (std::size_t n = 0; n < count; ++n) {
                std::thread thread([built] { built->work(); });
                const std::string name = "render-" + std::to_string(n);
                pthread_setname_np(thread.native_handle(), name.c_str());
                thread.detach();
                built->threads_ = n + 1;
            }
        } catch (const std::exception& error) {
            base::log(base::LogLevel::Error, "canvas::pool", fmt::format("no render pool: {}", error.what()));
            // Threads already started keep waiting on the queue, so the pool stays allocated.
            return nullptr;
        }
        return built;
    }();
    return pool;
}

std::size_t in_flight_limit(const TilePool* pool) {
    return pool ? 2 * pool->thread_count() : 64;
}

void spawn_tile_job(TilePool* pool, TileJob job) {
    if (pool) {
        pool->spawn(std::move(job));
    } else {
        run_tile_job(std::move(job));
    }
}

}  // namespace canvas::pool
