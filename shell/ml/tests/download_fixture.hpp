#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "manifest_client/tests/loopback_server.hpp"
#include "models/model_catalogue.hpp"
#include "shell/ml/download_job.hpp"
#include "shell/ml/download_start.hpp"
#include "shell/ml/models_folder.hpp"
#include "shell/ml/tests/test_catalogue.hpp"

namespace shell::ml::testing {

inline const models::Model& catalogue_model(std::string_view id) {
    const auto& list = models::model_catalogue().model;
    return *std::ranges::find(list, id, &models::Model::id);
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A temporary XDG_DATA_HOME and a loopback server of the catalogue's files; replies may be replaced
// per path.
class DownloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = std::filesystem::path(::testing::TempDir()) /
                ("models-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
        ::setenv("XDG_DATA_HOME", home_.c_str(), 1);
        folder_ = *models_folder();
    }
    void TearDown() override {
        server_.reset();
        ::unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(home_);
    }

    void serve() {
        server_ = std::make_unique<manifest_client::testing::LoopbackServer>([this](const std::string& head) {
            const std::string path = head.substr(4, head.find(' ', 4) - 4);
            {
                std::lock_guard lock(mutex_);
                ++requests_[path];
                if (auto it = replies_.find(path); it != replies_.end()) return it->second;
            }
            // "/{model}/{version}/{file}"
            const auto first = path.find('/', 1);
            const auto second = path.find('/', first + 1);
            const std::string model = path.substr(1, first - 1);
            const std::string file = path.substr(second + 1);
            for (const auto& f : catalogue_model(model).file) {
                if (f.name == file)
                    return manifest_client::testing::http_reply(200, file_bytes(model, file, f.size));
            }
            return manifest_client::testing::http_reply(404, "");
        });
    }
    void reply(const std::string& path, std::string raw) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(raw);
    }
    int requests(const std::string& path) {
        std::lock_guard lock(mutex_);
        return requests_[path];
    }
    int connections() const { return server_ ? server_->connections() : 0; }

    // The job input for a model, fetching from the loopback server.
    struct Run {
        ModelDownloadJob input;
        base::mpsc::Receiver<doc::JobId> events;
        base::mpsc::Receiver<DownloadOutcome> outcome;
        std::shared_ptr<doc::Job> job;
    };
    Run job_for(const models::Model& model) {
        if (!server_) serve();
        auto [events_sender, events] = base::mpsc::bounded<doc::JobId>(256);
        auto [outcome_sender, outcome] = base::mpsc::bounded<DownloadOutcome>(1);
        auto job = std::make_shared<doc::Job>("download " + model.id, 1);
        ModelDownloadJob input = download_input(model, server_->url(""), folder_);
        input.allow_loopback = true;
        input.job = job;
        input.events = std::move(events_sender);
        input.outcome = std::move(outcome_sender);
        return Run{std::move(input), std::move(events), std::move(outcome), job};
    }

    void install(const models::Model& model, const models::ModelFile& file, std::uint64_t size) {
        const auto dir = folder_ / model.name / model.version;
        std::filesystem::create_directories(dir);
        std::ofstream(dir / file.name, std::ios::binary) << file_bytes(model.id, file.name, size);
    }

    std::filesystem::path home_;
    std::filesystem::path folder_;
    std::unique_ptr<manifest_client::testing::LoopbackServer> server_;
    std::mutex mutex_;
    std::map<std::string, std::string> replies_;
    std::map<std::string, int> requests_;
};

inline std::string outcome_text(const DownloadOutcome& outcome) {
    if (std::holds_alternative<DownloadDone>(outcome)) return "done";
    if (std::holds_alternative<DownloadCancelled>(outcome)) return "cancelled";
    return std::get<DownloadFailed>(outcome).text;
}

}  // namespace shell::ml::testing
