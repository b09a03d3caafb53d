#include "doc/job_registry.hpp"

#include <pthread.h>

#include <algorithm>
#include <cmath>

#include "base/log.hpp"
#include "fmt/format.h"

namespace doc {
namespace {

constexpr std::string_view log_target = "doc::jobs";
constexpr std::size_t thread_name_limit = 15;  // the kernel's 16 bytes less the terminating zero
constexpr float notice_step = 0.01f;

bool is_continuation_byte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

void* run_body(void* raw) {
    std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(raw));
    (*body)();
    return nullptr;
}

}  // namespace

std::optional<std::string> Job::status() const {
    std::lock_guard lock(status_mutex_);
    return status_;
}

void Job::set_status(std::optional<std::string> text) {
    std::lock_guard lock(status_mutex_);
    status_ = std::move(text);
}

std::string thread_name_of(std::string_view name) {
    if (name.size() <= thread_name_limit) return std::string(name);
    std::size_t end = thread_name_limit;
    while (end > 0 && is_continuation_byte(name[end])) --end;
    return std::string(name.substr(0, end));
}

std::error_code spawn_detached_thread(const std::string& thread_name, std::function<void()> body) {
    auto named = std::make_unique<std::function<void()>>([name = thread_name, body = std::move(body)] {
        ::pthread_setname_np(::pthread_self(), name.c_str());
        body();
    });
    pthread_t thread;
    if (const int error = ::pthread_create(&thread, nullptr, run_body, named.get()); error != 0) {
        return std::error_code(error, std::system_category());
    }
    named.release();  // the thread owns it now
    ::pthread_detach(thread);
    return {};
}

JobId JobRegistry::start_job(std::string name, JobWork work, JobSender channel) {
    std::shared_ptr<Job> job;
    {
        std::lock_guard lock(mutex_);
        job = std::make_shared<Job>(std::move(name), ++last_id_);
        jobs_.push_back(job);
    }
    const std::string thread_name = thread_name_of("job: " + job->name);
    const std::error_code error =
        spawner_(thread_name, [job, work = std::move(work), channel = std::move(channel)]() mutable {
            work(std::move(job), std::move(channel));
        });
    if (error)
        base::log(base::LogLevel::Error, log_target,
                  fmt::format("could not start a job thread: {}", error.message()));
    return job->id;
}

void JobRegistry::cancel_job(JobId id) {
    std::lock_guard lock(mutex_);
    const auto found =
        std::find_if(jobs_.begin(), jobs_.end(), [&](const auto& job) { return job->id == id; });
    if (found != jobs_.end()) (*found)->cancelled.store(true);
}

std::vector<std::shared_ptr<Job>> JobRegistry::jobs() const {
    std::lock_guard lock(mutex_);
    return jobs_;
}

void set_job_progress(Job& job, JobSender& channel, float progress) {
    const float value = std::clamp(progress, 0.0f, 1.0f);
    const float previous = job.progress.exchange(value);
    if (value < 1.0f && std::fabs(value - previous) < notice_step) return;
    (void)channel.try_send(job.id);
}

}  // namespace doc
