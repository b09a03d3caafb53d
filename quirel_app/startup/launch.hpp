#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "doc/session_folder.hpp"
#include "gui/app.hpp"
#include "gui/termination.hpp"
#include "quirel_app/editor/editor_services.hpp"
#include "shell/app_state_files.hpp"
#include "shell/launch_state.hpp"

namespace quirel_app::startup {

// The main window: 1400 × 880 centred on the display, at least 960 × 600, titled with the display name.
gui::WindowOptions main_window_options();

// The quit guard: through at once when quitting was allowed or nothing is unsaved; otherwise one quit
// request is queued and the termination is declined.
gui::TerminationReply should_terminate(bool quit_allowed, bool unsaved_work,
                                       base::mpsc::Sender<shell::QuitRequest>* requests);

// The interface language of the preferences' byte: 255 follows the system, above 6 is Romanian.
std::uint8_t launch_language_byte(std::uint8_t preference);

// The six application key bindings, the listeners of the shell's actions and the rule that quitting
// follows the main window's close.
void install_app_listeners(gui::App& app);

// What the start-up body takes over from the launch step.
struct StartupState {
    std::vector<std::filesystem::path> recent;
    std::vector<std::filesystem::path> documents;
    shell::Preferences preferences;
    base::mpsc::Receiver<std::vector<std::string>> opened_paths;
};

// The warning the start-up logs when editor services are still empty, naming them; none when all
// are filled.
std::optional<std::string> missing_services_warning(const editor::EditorServices& services);

// The launch step: the loader's result, the host, the quit guard, the settings, the theme and the
// listeners, then the start-up body. A failed loader logs "startup failed" and quits with no window.
void on_launched(shell::LaunchState state, gui::App& app);

// The start-up body: key bindings, the AI session, the recovery scan and this run's session folder,
// the main window with its editor, the documents and the recovery question, the handed-over files.
void start_app(StartupState state, gui::App& app);

}  // namespace quirel_app::startup
