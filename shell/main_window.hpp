#pragma once

#include <optional>

#include "gui/app.hpp"

namespace shell {

// The application global naming the main window, or no window; the start-up sets it when it opens
// that window. Readers look it up afresh, since the window may have closed since.
struct MainWindow {
    std::optional<gui::WindowId> window;
};

// The recorded main window, if the global is set and holds one.
inline std::optional<gui::WindowId> main_window(gui::App& app) {
    if (!app.has_global<MainWindow>()) return std::nullopt;
    return app.global<MainWindow>().window;
}

}  // namespace shell
