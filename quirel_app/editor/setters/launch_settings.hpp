#pragma once

#include "gui/app.hpp"
#include "shell/preferences.hpp"

// The launch step's two reads and writes of the shell's settings.
namespace quirel_app::editor::setters {

// The shell's part of the installed settings; the defaults (recent limit 10, the system's language)
// when no store is installed yet.
shell::ShellSettings launch_shell_settings(gui::App& app);

// Stores a new shell part, over the shell's default store when none is installed, and applies it.
void store_launch_shell_settings(const shell::ShellSettings& settings, gui::App& app);

}  // namespace quirel_app::editor::setters
