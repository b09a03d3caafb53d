#pragma once

#include <string>
#include <string_view>

#include "gui/element.hpp"
#include "gui/window.hpp"
#include "gui_kit/root.hpp"

namespace shell {

inline constexpr float about_dialog_width = 320;
inline constexpr float about_logo_size = 64;

// One line of the About texts: its size, weight and theme colour.
gui::AnyElement about_line(gui::App& app, std::string text, float size, int weight, const char* colour);

// The About dialog: the logo, the application's display name and its version in the current language.
gui_kit::DialogOptions about_dialog_content();

// Opens the About dialog in the window; the editor's `show_about`.
void show_about_dialog(gui::Window& window, gui::App& app);

// "first. second" when joined, else the second text alone, as a plain text element.
gui::AnyElement joined_label(std::string_view first, std::string_view second, bool joined);

}  // namespace shell
