#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/channel.hpp"
#include "gui/app.hpp"
#include "platform/single_instance.hpp"
#include "shell/state_loader.hpp"

namespace shell {

// A message of the quit-request channel: the quit guard declined, and the application's own quit
// flow should ask about the unsaved work.
struct QuitRequest {};

// What the entry point hands to the launch step.
struct LaunchState {
    std::vector<std::filesystem::path> documents;  // in command-line order
    StateLoader loader;
    base::mpsc::Sender<QuitRequest> quit_sender;
    base::mpsc::Receiver<QuitRequest> quit_receiver;
    base::mpsc::Receiver<std::vector<std::string>> opened_paths;
    // Listens for the paths later launches hand over, for the whole run.
    std::shared_ptr<platform::InstanceServer> instance_server;
};

// The application's launch step, run once on the main thread once the platform is up.
using LaunchStep = std::function<void(LaunchState, gui::App&)>;

}  // namespace shell
