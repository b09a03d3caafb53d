#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/channel.hpp"
#include "base/log.hpp"
#include "doc/job_registry.hpp"

namespace doc {
namespace {

using namespace std::chrono_literals;

std::vector<JobId> drain(base::mpsc::Receiver<JobId>& receiver) {
    std::vector<JobId> ids;
    while (auto id = receiver.try_recv()) ids.push_back(*id);
    return ids;
}

TEST(JobProgress, PostsOnlyMovesOfAHundredthAndEveryOne) {
    auto [sender, receiver] = base::mpsc::unbounded<JobId>();
    Job job("download small", 4);

    struct Report {
        float value;
        float stored;
        bool posts;
    };
    const Report reports[] = {
        {0.001f, 0.001f, false}, {0.005f, 0.005f, false}, {0.009f, 0.009f, false}, {0.0105f, 0.0105f, false},
        {0.015f, 0.015f, false}, {0.5f, 0.5f, true},      {1.0f, 1.0f, true},      {1.0f, 1.0f, true},
        {1.2f, 1.0f, true},      {-0.5f, 0.0f, true},     {-0.5f, 0.0f, false},    {0.005f, 0.005f, false},
        {-0.5f, 0.0f, false},
    };
    for (const Report& report : reports) {
        SCOPED_TRACE(report.value);
        set_job_progress(job, sender, report.value);
        EXPECT_EQ(job.progress.load(), report.stored);
        EXPECT_EQ(drain(receiver), report.posts ? std::vector<JobId>{4} : std::vector<JobId>{});
    }
}

TEST(JobProgress, ANoticeTheChannelCannotTakeIsDropped) {
    Job job("index", 1);
    auto [full_sender, full_receiver] = base::mpsc::bounded<JobId>(1);
    ASSERT_TRUE(full_sender.try_send(9));
    set_job_progress(job, full_sender, 0.5f);
    EXPECT_EQ(drain(full_receiver), std::vector<JobId>{9});

    auto closed = base::mpsc::unbounded<JobId>();
    { auto gone = std::move(closed.second); }
    set_job_progress(job, closed.first, 0.75f);
    EXPECT_EQ(job.progress.load(), 0.75f);
}

TEST(ThreadName, IsCutToFifteenBytesAtACharacterBoundary) {
    EXPECT_EQ(thread_name_of("job: index"), "job: index");
    EXPECT_EQ(thread_name_of("job: download small-model"), "job: download s");
    EXPECT_EQ(thread_name_of("job: download é"), "job: download ");  // é would end at byte 16
    EXPECT_EQ(thread_name_of("job: downloadé"), "job: downloadé");
}

TEST(JobRegistry, RunsEachJobOnANamedThreadOfItsOwn) {
    JobRegistry registry;
    auto [sender, receiver] = base::mpsc::unbounded<JobId>();
    auto [done, result] = base::mpsc::unbounded<std::string>();

    const JobId id = registry.start_job(
        "download small-model",
        [done = done](std::shared_ptr<Job> job, JobSender channel) mutable {
            char name[16] = {};
            ::pthread_getname_np(::pthread_self(), name, sizeof name);
            job->set_status("fetching");
            set_job_progress(*job, channel, 1.0f);
            (void)done.send(name);
        },
        sender);

    EXPECT_EQ(id, 1u);
    EXPECT_EQ(result.recv_for(60s), "job: download s");
    EXPECT_EQ(receiver.recv_for(60s), 1u);
    const auto jobs = registry.jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0]->name, "download small-model");
    EXPECT_EQ(jobs[0]->status(), "fetching");
    EXPECT_EQ(jobs[0]->progress.load(), 1.0f);
}

TEST(JobRegistry, CancelReachesTheWorkerThatPollsForIt) {
    JobRegistry registry;
    auto [sender, receiver] = base::mpsc::unbounded<JobId>();
    auto [started, wait_started] = base::mpsc::unbounded<int>();
    auto [stopped, wait_stopped] = base::mpsc::unbounded<int>();

    const JobId id = registry.start_job(
        "long",
        [started = started, stopped = stopped](std::shared_ptr<Job> job, JobSender) mutable {
            (void)started.send(0);
            int steps = 0;
            while (!job->cancelled.load()) {
                ++steps;
                std::this_thread::sleep_for(1ms);
            }
            (void)stopped.send(steps);
        },
        sender);
    ASSERT_TRUE(wait_started.recv_for(60s));
    registry.cancel_job(id + 100);  // nobody's id
    EXPECT_FALSE(registry.jobs()[0]->cancelled.load());
    registry.cancel_job(id);
    registry.cancel_job(id);
    EXPECT_TRUE(wait_stopped.recv_for(60s));
}

TEST(JobRegistry, AThreadThatCannotStartIsLoggedAndIdsGoOn) {
    std::vector<std::string> logged;
    base::set_log_sink([&](base::LogLevel level, std::string_view target, std::string_view message) {
        if (level == base::LogLevel::Error)
            logged.push_back(std::string(target) + ": " + std::string(message));
    });
    int attempts = 0;
    JobRegistry registry([&](const std::string&, std::function<void()> body) -> std::error_code {
        if (++attempts == 1) return std::make_error_code(std::errc::resource_unavailable_try_again);
        body();
        return {};
    });
    auto [sender, receiver] = base::mpsc::unbounded<JobId>();
    bool ran = false;
    const JobId first = registry.start_job(
        "a", [&](std::shared_ptr<Job>, JobSender) { ran = true; }, sender);
    EXPECT_FALSE(ran);
    const JobId second = registry.start_job(
        "b", [&](std::shared_ptr<Job>, JobSender) { ran = true; }, sender);
    const JobId third = registry.start_job(
        "c", [](std::shared_ptr<Job>, JobSender) {}, sender);
    base::set_log_sink({});

    EXPECT_TRUE(ran);
    EXPECT_EQ(std::vector<JobId>({first, second, third}), std::vector<JobId>({1, 2, 3}));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "doc::jobs: could not start a job thread: " +
                             std::make_error_code(std::errc::resource_unavailable_try_again).message());
    EXPECT_EQ(registry.jobs().size(), 3u);
    EXPECT_EQ(registry.jobs()[0]->progress.load(), 0.0f);
}

}  // namespace
}  // namespace doc
