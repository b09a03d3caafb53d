#pragma once

#include <memory>
#include <string>

#include "base/channel.hpp"
#include "doc/job_registry.hpp"
#include "gui/app.hpp"
#include "shell/ml/download_job.hpp"
#include "shell/ml/models_state.hpp"

namespace shell::ml {

// Copies the job's progress into the model's Downloading state at each of the job's events, until
// the state is no longer Downloading, the job left the registry or the channel closed.
void watch_download_progress(gui::App& app, std::string model_id, doc::JobId job_id, ModelJobs jobs,
                             base::mpsc::Receiver<doc::JobId> events);

// Waits for the worker's one outcome (a closed channel is a failure) and turns it into the
// model's state, a toast, the waiting actions and a redraw.
void finish_model_download(gui::App& app, std::string model_id, std::shared_ptr<doc::Job> job,
                           base::mpsc::Receiver<DownloadOutcome> outcome);

}  // namespace shell::ml
