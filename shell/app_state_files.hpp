#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "shell/preferences.hpp"
#include "shell/state_file_error.hpp"

namespace shell {

// The frame of "window.json"; read and carried along, applied to no window.
struct WindowState {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool maximized = false;

    friend bool operator==(const WindowState&, const WindowState&) = default;
};

// What the loader thread reads before the window exists.
struct AppStateFiles {
    std::vector<std::filesystem::path> recent;  // most recent first, at most 20
    Preferences preferences;                    // recent_limit at most 20
    std::optional<WindowState> window;
};

// "window.json": an object with all five keys (others skipped, none repeated) or an array of them.
std::expected<WindowState, StateFileError> read_window_json(std::string_view text);

// The three files of `data_folder`; each one missing or damaged gives its own defaults.
AppStateFiles read_app_state_files(const std::optional<std::filesystem::path>& data_folder);

// The three files of the data folder.
AppStateFiles read_app_state_files();

}  // namespace shell
