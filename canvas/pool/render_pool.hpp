#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

#include "canvas/pool/tile_job.hpp"

namespace canvas::pool {

// Where a canvas sends its tile jobs: the render pool, or a stand-in in tests.
class TilePool {
  public:
    virtual ~TilePool() = default;
    virtual std::size_t thread_count() const = 0;
    virtual void spawn(TileJob job) = 0;
};

// Threads named "render-{n}", fed in the order jobs arrive from one queue.
class RenderPool final : public TilePool {
  public:
    std::size_t thread_count() const override { return threads_; }
    void spawn(TileJob job) override;

  private:
    friend TilePool* render_pool();
    void work();
    std::size_t threads_ = 0;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<TileJob> queue_;
};

// max(2, processors − 2), at most 65535; 2 when the count is unknown (0 or an error).
std::size_t render_thread_count(long processors);

// The process's pool, built by the first call; none when it could not be built.
TilePool* render_pool();

// 2 × the pool's threads, or 64 without a pool.
std::size_t in_flight_limit(const TilePool* pool);

// On the pool, or at once on this thread without one.
void spawn_tile_job(TilePool* pool, TileJob job);

}  // namespace canvas::pool
