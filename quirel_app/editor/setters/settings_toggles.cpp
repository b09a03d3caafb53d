#include "quirel_app/editor/setters/settings_toggles.hpp"

namespace quirel_app::editor::setters {

void update_settings(EditorContext& cx, const PreferencesChange& change,
                     const shell::SettingsEffects& effects) {
    shell::change_preference(cx.app(), change, effects);
    cx.notify();
}

void show_threads(shell::Preferences& preferences) {
    preferences.threads = true;
}

}  // namespace quirel_app::editor::setters
