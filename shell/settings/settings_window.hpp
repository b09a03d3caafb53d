#pragma once

#include "gui/app.hpp"
#include "gui/entity.hpp"
#include "shell/settings/settings_page.hpp"
#include "shell/settings/settings_view.hpp"

namespace shell {

// The one settings window: stored each time a new one opens, and left behind, stale, once it closes.
struct SettingsWindow {
    gui::WindowId window = 0;
    gui::WeakEntity<settings::Settings> view;
};

// Fronts the settings window when it is open, else opens a new one on the General page.
void open_settings_window(gui::App& app);

// Opens or fronts the settings window, then shows the page.
void open_settings_page(gui::App& app, const settings::SettingsPage& page);

}  // namespace shell
