#pragma once

#include <cstdint>

#include "gui/app.hpp"
#include "shell/preferences.hpp"

// The closures of the preferences' controls: each sets one field of the current settings, as chosen
// (no clamping), and stores them through the one way settings change.
namespace quirel_app::editor {

void set_units_pref(std::uint8_t unit, gui::App& app);
void set_nudge_pref(double points, gui::App& app);
void set_min_ppi_pref(double ppi, gui::App& app);

}  // namespace quirel_app::editor
