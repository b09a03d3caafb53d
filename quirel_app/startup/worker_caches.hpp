#pragma once

#include <memory>

namespace quirel_app::startup {

// While held, a pool worker that leaves the calling thread's task arena (once a composition or a band of
// drawing has no more work for it) gives its allocator cache back, which it would otherwise keep idle.
std::shared_ptr<void> give_back_idle_worker_caches();

}  // namespace quirel_app::startup
