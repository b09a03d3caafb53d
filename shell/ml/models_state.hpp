#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "doc/job_registry.hpp"
#include "gui/app.hpp"

namespace shell::ml {

// The registry of every model download of a run, made by the first download.
using ModelJobs = std::shared_ptr<doc::JobRegistry>;

struct Downloading {
    float progress = 0.0f;
};
struct Failed {
    std::string reason;
};
using DownloadState = std::variant<Downloading, Failed>;

// Sets the cancel flag of one download's job.
using CancelHandle = std::shared_ptr<const std::function<void()>>;

// Runs in its window when a model's download ends; `installed` is true for a finished download.
struct WaitingAction {
    gui::WindowId window = 0;
    std::function<void(bool installed, gui::Window&, gui::App&)> action;
};

// The application's on-device models: what is wanted, what downloads, and the graphics-card
// setting of the run. An App global, changed on the main thread only.
struct ModelsState {
    std::vector<std::string_view> wanted;  // catalogue ids, which live as long as the process
    std::map<std::string, DownloadState, std::less<>> downloads;
    std::map<std::string, CancelHandle, std::less<>> cancel_handles;
    std::map<std::string, std::vector<WaitingAction>, std::less<>> waiting;
    ModelJobs jobs;
    std::optional<bool> gpu;
    // Held only by this state: the download tasks' wakers post to the application while it lives.
    std::shared_ptr<const bool> lifetime = std::make_shared<const bool>(true);
};

// The state, made empty on first use.
ModelsState& models_state(gui::App& app);

// The state when one exists; never makes it.
ModelsState* find_models_state(gui::App& app);

}  // namespace shell::ml
