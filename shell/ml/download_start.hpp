#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "gui/app.hpp"
#include "models/model_records.hpp"
#include "shell/ml/download_job.hpp"

namespace shell::ml {

// Starts downloading a catalogue model as a background job, unless one runs for it already; the
// job's own thread runs the worker, two main-thread tasks follow its progress and its end. An id the
// catalogue lacks, or no models folder, starts nothing.
void start_model_download(std::string_view id, gui::App& app);

// What a download of the model hands its worker, before the job and its channels are given: the
// User-Agent "{product tag}/1.2.1 models", HTTPS only.
ModelDownloadJob download_input(const models::Model& model, const std::string& base_url,
                                const std::filesystem::path& models_folder);

}  // namespace shell::ml
