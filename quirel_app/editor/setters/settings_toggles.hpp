#pragma once

#include <functional>

#include "quirel_app/editor/editor_fwd.hpp"
#include "shell/preferences.hpp"
#include "shell/settings_store.hpp"

namespace quirel_app::editor::setters {

using PreferencesChange = std::function<void(shell::Preferences&)>;

// Changes the application's preferences, which every window shares: a copy is changed and handed
// to the settings store, which compares, saves and applies it; then the editor redraws.
void update_settings(EditorContext& cx, const PreferencesChange& change,
                     const shell::SettingsEffects& effects = shell::live_settings_effects());

// The view toggles: each flips one flag.
template <bool shell::Preferences::*Flag>
void toggle_flag(shell::Preferences& preferences) {
    preferences.*Flag = !(preferences.*Flag);
}

// The commands that turn text threads on never hide them.
void show_threads(shell::Preferences& preferences);

}  // namespace quirel_app::editor::setters
