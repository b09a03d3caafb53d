#include "shell/ml/download_start.hpp"

#include <gtest/gtest.h>

#include "base/log.hpp"
#include "shell/ml/download_tasks.hpp"
#include "shell/ml/model_removal.hpp"
#include "shell/ml/models_state.hpp"
#include "shell/ml/tests/download_fixture.hpp"
#include "ui/toast.hpp"

namespace shell::ml {
namespace {

struct LogLine {
    base::LogLevel level;
    std::string target;
    std::string message;
};

class DownloadStart : public testing::DownloadTest {
  protected:
    void SetUp() override {
        DownloadTest::SetUp();
        base::set_log_sink([this](base::LogLevel level, std::string_view target, std::string_view message) {
            logged_.push_back({level, std::string(target), std::string(message)});
        });
    }
    void TearDown() override {
        base::set_log_sink({});
        DownloadTest::TearDown();
    }
    // The registry of the run, with threads made by `spawner`.
    void spawn_with(doc::ThreadSpawner spawner) {
        models_state(app_).jobs = std::make_shared<doc::JobRegistry>(std::move(spawner));
    }
    std::optional<ui::Toast> toast() {
        if (!app_.has_global<ui::ToastState>()) return std::nullopt;
        return app_.global<ui::ToastState>().current;
    }
    const DownloadState* download(std::string_view id) {
        auto& downloads = models_state(app_).downloads;
        auto found = downloads.find(id);
        return found == downloads.end() ? nullptr : &found->second;
    }

    gui::App app_;
    std::vector<LogLine> logged_;
    std::vector<std::function<void()>> bodies_;
};

TEST_F(DownloadStart, OneJobPerRunningDownload) {
    std::vector<std::string> thread_names;
    spawn_with([&](const std::string& name, std::function<void()> body) {
        thread_names.push_back(name);
        bodies_.push_back(std::move(body));
        return std::error_code{};
    });
    start_model_download("speech-base", app_);
    start_model_download("speech-base", app_);
    start_model_download("nobody", app_);
    const auto jobs = models_state(app_).jobs->jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0]->name, "download speech-base");
    EXPECT_EQ(jobs[0]->id, 1u);
    EXPECT_EQ(thread_names, std::vector<std::string>{doc::thread_name_of("job: download speech-base")});
    ASSERT_NE(download("speech-base"), nullptr);
    EXPECT_EQ(std::get<Downloading>(*download("speech-base")).progress, 0.0f);
    EXPECT_EQ(download("nobody"), nullptr);

    cancel_model_download("speech-base", app_);
    cancel_model_download("speech-base", app_);
    EXPECT_TRUE(jobs[0]->cancelled.load());
    bodies_.clear();  // the worker never ran
    app_.run_until_idle();
}

TEST_F(DownloadStart, TheInputNamesTheProductAndStaysOnHttps) {
    const auto input =
        download_input(testing::catalogue_model("speech-base"), "https://models.invalid", folder_);
    EXPECT_EQ(input.user_agent, "Tavril-quirel/1.2.1 models");
    EXPECT_FALSE(input.allow_loopback);
    EXPECT_EQ(input.model.id, "speech-base");
    EXPECT_EQ(input.models_folder, folder_);
}

TEST_F(DownloadStart, ARefusedThreadEndsAsAFailedDownload) {
    spawn_with([](const std::string&, std::function<void()>) {
        return std::make_error_code(std::errc::resource_unavailable_try_again);
    });
    start_model_download("speech-base", app_);
    app_.run_until_idle();
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_EQ(logged_[0].level, base::LogLevel::Error);
    EXPECT_EQ(logged_[0].target, "doc::jobs");
    EXPECT_TRUE(logged_[0].message.starts_with("could not start a job thread: ")) << logged_[0].message;
    ASSERT_NE(download("speech-base"), nullptr);
    EXPECT_EQ(std::get<Failed>(*download("speech-base")).reason, "the job ended without a result");
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message, "The download did not finish: the job ended without a result");
    EXPECT_TRUE(toast()->sticky);
    EXPECT_TRUE(models_state(app_).cancel_handles.empty());

    // A failed download starts again with the next job.
    start_model_download("speech-base", app_);
    EXPECT_EQ(models_state(app_).jobs->jobs().back()->id, 2u);
    app_.run_until_idle();
}

TEST_F(DownloadStart, AFinishedDownloadSaysTheModelIsReady) {
    const auto& small = testing::catalogue_model("speech-small");
    install(small, small.file[0], small.file[0].size);  // so the worker fetches nothing
    spawn_with([](const std::string&, std::function<void()> body) {
        body();
        return std::error_code{};
    });
    start_model_download("speech-small", app_);
    app_.run_until_idle();
    EXPECT_EQ(download("speech-small"), nullptr);
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message, "Better speech model is ready.");
    EXPECT_FALSE(toast()->sticky);
    EXPECT_TRUE(models_state(app_).cancel_handles.empty());
    EXPECT_EQ(models_state(app_).jobs->jobs()[0]->status(), "done");
}

TEST_F(DownloadStart, OutcomesBecomeStatesToastsAndWaitingActions) {
    struct Case {
        DownloadOutcome outcome;
        std::optional<std::string> failed;
        std::optional<std::string> toast;
        bool installed;
    };
    const Case cases[] = {
        {DownloadFailed{"the model file a.bin does not match its checksum"},
         "the model file a.bin does not match its checksum",
         "The file arrived damaged and was thrown away. Try again.", false},
        {DownloadFailed{"download: network: refused"}, "download: network: refused",
         "The download did not finish: download: network: refused", false},
        {DownloadCancelled{}, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        if (app_.has_global<ui::ToastState>()) ui::dismiss_toast(app_);
        models_state(app_).downloads["tiny"] = Downloading{0.5f};
        std::vector<bool> heard;
        const gui::WindowId closed = 999;  // no such window: its action is dropped
        models_state(app_).waiting["tiny"] = {
            {closed, [&](bool installed, gui::Window&, gui::App&) { heard.push_back(installed); }}};
        auto [sender, receiver] = base::mpsc::bounded<DownloadOutcome>(1);
        finish_model_download(app_, "tiny", std::make_shared<doc::Job>("download tiny", 1),
                              std::move(receiver));
        (void)sender.try_send(c.outcome);
        app_.run_until_idle();
        const DownloadState* state = download("tiny");
        if (c.failed) {
            ASSERT_NE(state, nullptr);
            EXPECT_EQ(std::get<Failed>(*state).reason, *c.failed);
        } else {
            EXPECT_EQ(state, nullptr);
        }
        EXPECT_EQ(toast() ? std::optional(toast()->message) : std::nullopt, c.toast);
        if (c.toast) {
            EXPECT_TRUE(toast()->sticky);
        }
        EXPECT_TRUE(heard.empty());
        EXPECT_FALSE(models_state(app_).waiting.contains("tiny"));
    }
}

TEST_F(DownloadStart, ProgressFollowsTheJobWhileItDownloads) {
    auto jobs = std::make_shared<doc::JobRegistry>(
        [](const std::string&, std::function<void()>) { return std::error_code{}; });
    auto [sender, receiver] = base::mpsc::bounded<doc::JobId>(256);
    const doc::JobId id = jobs->start_job(
        "download tiny", [](auto, auto) {}, sender);
    models_state(app_).downloads["tiny"] = Downloading{};
    watch_download_progress(app_, "tiny", id, jobs, std::move(receiver));
    doc::set_job_progress(*jobs->jobs()[0], sender, 0.25f);
    app_.run_until_idle();
    EXPECT_EQ(std::get<Downloading>(*download("tiny")).progress, 0.25f);
    models_state(app_).downloads.erase("tiny");
    doc::set_job_progress(*jobs->jobs()[0], sender, 0.5f);
    app_.run_until_idle();
    EXPECT_EQ(download("tiny"), nullptr);
}

TEST_F(DownloadStart, DeletingRemovesEveryVersionAndLogsAFailureOnce) {
    std::filesystem::create_directories(folder_ / "tiny" / "1");
    std::filesystem::create_directories(folder_ / "tiny" / "2");
    std::ofstream(folder_ / "tiny" / "2" / "a.bin") << "x";
    std::filesystem::create_directories(home_ / "elsewhere");
    std::ofstream(home_ / "elsewhere" / "kept") << "x";
    std::filesystem::create_directory_symlink(home_ / "elsewhere", folder_ / "tiny" / "1" / "link");
    delete_model("tiny", app_);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "tiny"));
    EXPECT_TRUE(std::filesystem::exists(home_ / "elsewhere" / "kept"));
    delete_model("tiny", app_);  // gone already
    EXPECT_TRUE(logged_.empty());

    delete_model("tiny", app_, [](const std::filesystem::path&) {
        return std::make_error_code(std::errc::permission_denied);
    });
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_EQ(logged_[0].level, base::LogLevel::Warn);
    EXPECT_EQ(logged_[0].target, "shell::ml");
    EXPECT_EQ(logged_[0].message, "a model could not be deleted: file: Permission denied");
}

}  // namespace
}  // namespace shell::ml
