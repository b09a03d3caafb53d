#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "shell/app_host.hpp"
#include "shell/preferences.hpp"

// The editor's page of the settings window: units, nudge, picture resolution, snapping, hints and
// backups, each change stored at once.
namespace quirel_app::editor {

inline constexpr std::string_view preferences_page_key = "Pages";
inline constexpr std::uint16_t preferences_page_icon = 206;

// The page-list entry: key "Pages", its title in the current language, the page icon.
shell::AppSettingsPage preferences_page_entry();

// The six rows for "Pages"; nothing for any other key.
std::vector<gui::AnyElement> render_preferences_page(std::string_view page, gui::App& app);

// A number in its shortest decimal form put into a "{n} pt" or "{n} ppi" text: "0.25 pt", "150 ppi".
std::string value_label(std::string_view text, double value);

using PreferenceFlagSetter = void (*)(shell::Preferences&, bool);

// The kit's switch with this id and state; a change applies the setter to the current settings and
// stores them.
gui::AnyElement preference_switch(std::string id, bool on, PreferenceFlagSetter setter);

}  // namespace quirel_app::editor
