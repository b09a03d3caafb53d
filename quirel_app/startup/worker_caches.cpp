#include "quirel_app/startup/worker_caches.hpp"

#include <tbb/task_scheduler_observer.h>

#include "base/thread_cache.hpp"

namespace quirel_app::startup {

namespace {

class WorkerCaches final : public tbb::task_scheduler_observer {
  public:
    WorkerCaches() { observe(true); }
    ~WorkerCaches() override { observe(false); }
    void on_scheduler_exit(bool worker) override {
        if (worker) base::give_back_thread_cache();
    }
};

}  // namespace

std::shared_ptr<void> give_back_idle_worker_caches() {
    // Without a cache to give back, no observer: the scheduler would only keep its record of it past the end.
    if (!base::thread_caches_can_be_given_back()) return nullptr;
    return std::make_shared<WorkerCaches>();
}

}  // namespace quirel_app::startup
