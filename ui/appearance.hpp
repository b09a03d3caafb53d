#pragma once

#include <cstdint>

#include "gui/app.hpp"
#include "gui/color.hpp"

namespace ui {

// The user's appearance choice: 0 follows the desktop, 1 is light, anything else dark. An App
// global, absent (read as 0) until the first apply_appearance.
struct AppearanceChoice {
    std::uint8_t value = 0;
};

// What the desktop last said: set at start from its settings and by every change it signals.
// Absent reads as light.
struct DesktopAppearance {
    bool dark = false;
};

// Switches the kit theme to dark or light and redraws every window, even when the mode stays.
void apply_theme_mode(bool dark, gui::App& app);

// Stores the choice and applies it; nothing is handed to the desktop, since we draw the windows.
void apply_appearance(std::uint8_t choice, gui::App& app);

// The desktop turned dark or light: the theme follows when the choice says so and the mode really
// changes, so the views' appearance observers may call this freely.
void follow_system_appearance(bool system_dark, gui::App& app);

// The launch's theme: our overrides laid over the kit's built-in light and dark themes.
void install_theme(gui::App& app);

// The colour around the pages on the canvas.
gui::Rgba canvas_surround_color(bool dark);

}  // namespace ui
