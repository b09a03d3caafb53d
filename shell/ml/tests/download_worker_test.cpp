#include "shell/ml/download_worker.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "base/tests/wait_until.hpp"
#include "shell/ml/part_files.hpp"
#include "shell/ml/tests/download_fixture.hpp"

namespace shell::ml {
namespace {

using manifest_client::testing::http_reply;
using namespace std::chrono_literals;

class DownloadWorker : public testing::DownloadTest {
  protected:
    // Runs the worker to its end on this thread; the outcome and the number of events it posted.
    std::pair<std::string, int> run(const models::Model& model) {
        auto run = job_for(model);
        job_ = run.job;
        run_model_download(std::move(run.input));
        int events = 0;
        while (run.events.try_recv()) ++events;
        auto outcome = run.outcome.try_recv();
        return {outcome ? testing::outcome_text(*outcome) : "no outcome", events};
    }
    bool part_folder_empty() const { return std::filesystem::is_empty(part_folder(folder_)); }
    std::shared_ptr<doc::Job> job_;
};

std::string sha256sum(const std::filesystem::path& path) {
    std::string command = "sha256sum '" + path.string() + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    char out[65] = {};
    const std::size_t n = std::fread(out, 1, 64, pipe);
    ::pclose(pipe);
    return std::string(out, n);
}

TEST_F(DownloadWorker, EverythingPresentFetchesNothing) {
    const auto& tiny = testing::catalogue_model("tiny");
    for (const auto& file : tiny.file) install(tiny, file, file.size);
    EXPECT_EQ(run(tiny).first, "done");
    EXPECT_EQ(connections(), 0);
    EXPECT_EQ(job_->progress.load(), 1.0f);
    EXPECT_EQ(job_->status(), "done");
    EXPECT_TRUE(std::filesystem::is_directory(part_folder(folder_)));
}

TEST_F(DownloadWorker, TheNeededModelComesFirstIntoItsOwnFolder) {
    const auto& subject = testing::catalogue_model("subject");
    EXPECT_EQ(run(subject).first, "done");
    const auto heads = server_->heads();
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_TRUE(heads[0].starts_with("GET /runtime/1/r.bin ")) << heads[0];
    EXPECT_TRUE(heads[1].starts_with("GET /subject/1/s.bin ")) << heads[1];
    EXPECT_NE(heads[0].find("User-Agent: Tavril-quirel/1.2.1 models"), std::string::npos);
    const auto& runtime = testing::catalogue_model("runtime");
    EXPECT_EQ(sha256sum(folder_ / "runtime" / "1" / "r.bin"), runtime.file[0].sha256);
    EXPECT_EQ(sha256sum(folder_ / "subject" / "1" / "s.bin"), subject.file[0].sha256);
    EXPECT_TRUE(part_folder_empty());
}

TEST_F(DownloadWorker, FailuresEndTheJobAndLeaveNoPartFile) {
    const auto& tiny = testing::catalogue_model("tiny");
    const std::string a = testing::file_bytes("tiny", "a.bin", 1000);
    struct Case {
        const char* what;
        std::string reply;
        std::string outcome;
    };
    const Case cases[] = {
        {"one byte more", http_reply(200, a + "x"), "the model file a.bin does not match its checksum"},
        {"one byte less", http_reply(200, a.substr(1)), "the model file a.bin does not match its checksum"},
        {"other bytes", http_reply(200, std::string(1000, 'x')),
         "the model file a.bin does not match its checksum"},
        {"not modified", http_reply(304, ""), "download: the server answered 304"},
        {"partial content", http_reply(206, a), "download: the server answered 206"},
    };
    for (const Case& c : cases) {
        reply("/tiny/1/a.bin", c.reply);
        EXPECT_EQ(run(tiny).first, c.outcome) << c.what;
        EXPECT_EQ(job_->status(), "failed: " + c.outcome) << c.what;
        EXPECT_TRUE(part_folder_empty()) << c.what;
        EXPECT_FALSE(std::filesystem::exists(folder_ / "tiny" / "1" / "a.bin")) << c.what;
    }
    EXPECT_EQ(requests("/tiny/1/b.bin"), 0);
}

TEST_F(DownloadWorker, APartFolderThatIsAFile) {
    std::filesystem::create_directories(folder_);
    std::ofstream(part_folder(folder_)) << "x";
    const auto [outcome, events] = run(testing::catalogue_model("tiny"));
    EXPECT_TRUE(outcome.starts_with("file: ")) << outcome;
    EXPECT_EQ(connections(), 0);
}

TEST_F(DownloadWorker, ModelsNotMadeForThisComputerFetchNothing) {
    models::Model orphan = testing::catalogue_model("tiny");
    orphan.needs = "ghost";
    EXPECT_EQ(run(orphan).first, "the model tiny is not made for this computer");
    EXPECT_EQ(run(testing::catalogue_model("elsewhere")).first,
              "the model elsewhere is not made for this computer");
    EXPECT_EQ(connections(), 0);
    EXPECT_FALSE(std::filesystem::exists(part_folder(folder_)));
}

TEST_F(DownloadWorker, CancelBetweenFilesMakesNoFurtherRequest) {
    const auto& tiny = testing::catalogue_model("tiny");
    auto run = job_for(tiny);
    auto job = run.job;
    // Holding the second file's lock keeps the worker between the two files.
    auto held = lock_part_file(part_file(folder_, "tiny", "1", "b.bin"));
    std::thread worker([input = std::move(run.input)]() mutable { run_model_download(std::move(input)); });
    EXPECT_TRUE(
        base::testing::wait_until([&] { return std::filesystem::exists(folder_ / "tiny" / "1" / "a.bin"); }));
    job->cancelled = true;
    held.unlock();
    worker.join();
    EXPECT_EQ(testing::outcome_text(*run.outcome.try_recv()), "cancelled");
    EXPECT_EQ(job->status(), "cancelled");
    EXPECT_EQ(requests("/tiny/1/b.bin"), 0);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "tiny" / "1" / "a.bin"));
}

TEST_F(DownloadWorker, CancelDuringATransferRemovesThePartFile) {
    auto run = job_for(testing::catalogue_model("big"));
    auto job = run.job;
    std::thread worker([input = std::move(run.input)]() mutable { run_model_download(std::move(input)); });
    (void)run.events.recv();  // the first progress
    job->cancelled = true;
    worker.join();
    EXPECT_EQ(testing::outcome_text(*run.outcome.try_recv()), "cancelled");
    EXPECT_LT(job->progress.load(), 1.0f);
    EXPECT_TRUE(part_folder_empty());
    EXPECT_FALSE(std::filesystem::exists(folder_ / "big"));
}

TEST_F(DownloadWorker, TwoJobsNeedingOneModelFetchItsFileOnce) {
    auto one = job_for(testing::catalogue_model("user-one"));
    auto two = job_for(testing::catalogue_model("user-two"));
    std::thread first([input = std::move(one.input)]() mutable { run_model_download(std::move(input)); });
    std::thread second([input = std::move(two.input)]() mutable { run_model_download(std::move(input)); });
    first.join();
    second.join();
    EXPECT_EQ(testing::outcome_text(*one.outcome.try_recv()), "done");
    EXPECT_EQ(testing::outcome_text(*two.outcome.try_recv()), "done");
    EXPECT_EQ(requests("/shared/1/shared.bin"), 1);
    const auto& shared = testing::catalogue_model("shared");
    EXPECT_EQ(sha256sum(folder_ / "shared" / "1" / "shared.bin"), shared.file[0].sha256);
}

TEST_F(DownloadWorker, PartFilesOfStoppedProgramsGoAtTheNextJob) {
    const auto folder = part_folder(folder_);
    std::filesystem::create_directories(folder);
    const auto dead = folder / "big-1-big.bin.2147483000.part";
    const auto live = folder / ("big-1-big.bin." + std::to_string(::getppid()) + ".part");
    std::ofstream(dead) << "old";
    std::ofstream(live) << "running";
    const auto& tiny = testing::catalogue_model("tiny");
    for (const auto& file : tiny.file) install(tiny, file, file.size);
    EXPECT_EQ(run(tiny).first, "done");
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(live));
}

TEST_F(DownloadWorker, A64MiBFileIsAnnouncedAboutEveryHundredth) {
    const auto [outcome, events] = run(testing::catalogue_model("big"));
    EXPECT_EQ(outcome, "done");
    EXPECT_GE(events, 99);
    EXPECT_LE(events, 104);
    EXPECT_EQ(std::filesystem::file_size(folder_ / "big" / "1" / "big.bin"), testing::big_size);
}

}  // namespace
}  // namespace shell::ml
