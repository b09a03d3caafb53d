#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/channel.hpp"

namespace doc {

using JobId = std::uint64_t;

// Carries the ids of jobs whose progress moved, from the workers to the interface.
using JobSender = base::mpsc::Sender<JobId>;

// A piece of background work that the interface shows and may cancel. Shared by the registry, the
// worker and the interface; it goes with its last holder.
struct Job {
    Job(std::string job_name, JobId job_id) : name(std::move(job_name)), id(job_id) {}

    const std::string name;
    const JobId id;
    std::atomic<float> progress{0.0f};   // 0 to 1
    std::atomic<bool> cancelled{false};  // the worker polls it after each step of work

    std::optional<std::string> status() const;
    void set_status(std::optional<std::string> text);

  private:
    mutable std::mutex status_mutex_;
    std::optional<std::string> status_;
};

using JobWork = std::function<void(std::shared_ptr<Job> job, JobSender channel)>;

// Runs `body` on a new detached thread named `thread_name`; the error when no thread could be made.
using ThreadSpawner =
    std::function<std::error_code(const std::string& thread_name, std::function<void()> body)>;

// Threads as the system makes them: default stack size, detached, named.
std::error_code spawn_detached_thread(const std::string& thread_name, std::function<void()> body);

// Every job started, in order. Its lock is held only to add or find a job, never while one runs.
class JobRegistry {
  public:
    explicit JobRegistry(ThreadSpawner spawner = spawn_detached_thread) : spawner_(std::move(spawner)) {}

    // Registers a new job (ids count from 1) and runs `work` on a thread of its own. A thread that cannot
    // be started is logged and leaves a job that never progresses.
    JobId start_job(std::string name, JobWork work, JobSender channel);

    // Asks the job to stop; an unknown id changes nothing.
    void cancel_job(JobId id);

    std::vector<std::shared_ptr<Job>> jobs() const;

  private:
    ThreadSpawner spawner_;
    mutable std::mutex mutex_;
    JobId last_id_ = 0;
    std::vector<std::shared_ptr<Job>> jobs_;
};

// Stores the worker's progress, clamped to 0..1, and tells the interface when it moved by at least 0.01
// since the previous report or reached 1. A notice the channel cannot take is dropped: the job still holds
// the value.
void set_job_progress(Job& job, JobSender& channel, float progress);

// The name Linux gives a thread: at most 15 bytes, cut at a character boundary.
std::string thread_name_of(std::string_view name);

}  // namespace doc
