#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/channel.hpp"
#include "gui/app.hpp"
#include "quirel_app/startup/launch.hpp"
#include "shell/launch_state.hpp"
#include "shell/state_loader.hpp"

namespace quirel_app::startup::testing {

// The launch step as the program runs it with the documents named on its command line (none by default)
// and no other launch to hear from.
inline void launch_as_program(gui::App& app, std::vector<std::filesystem::path> documents = {}) {
    auto [quit_sender, quit_receiver] = base::mpsc::unbounded<shell::QuitRequest>();
    auto [opened_sender, opened_receiver] = base::mpsc::unbounded<std::vector<std::string>>();
    on_launched(shell::LaunchState{std::move(documents), shell::StateLoader::start(), std::move(quit_sender),
                                   std::move(quit_receiver), std::move(opened_receiver), nullptr},
                app);
}

}  // namespace quirel_app::startup::testing
