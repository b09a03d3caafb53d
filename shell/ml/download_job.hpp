#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "base/channel.hpp"
#include "doc/job_registry.hpp"
#include "models/model_records.hpp"

namespace shell::ml {

struct DownloadDone {};
struct DownloadFailed {
    std::string text;  // the display text of the error that ended the job
};
struct DownloadCancelled {};
using DownloadOutcome = std::variant<DownloadDone, DownloadFailed, DownloadCancelled>;

// Everything a download job's thread needs; the worker owns it from its start.
struct ModelDownloadJob {
    std::string user_agent;
    std::filesystem::path models_folder;
    std::string base_url;
    models::Model model;
    bool allow_loopback = false;
    std::shared_ptr<doc::Job> job;
    doc::JobSender events;
    base::mpsc::Sender<DownloadOutcome> outcome;
};

}  // namespace shell::ml
