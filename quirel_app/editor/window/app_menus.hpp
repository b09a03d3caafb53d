#pragma once

#include <vector>

#include "gui/app.hpp"
#include "gui_kit/menu.hpp"

namespace quirel_app::editor::window {

// The application's eight menus from the current language, settings, appearance and AI Connect
// session: the application menu, File, Edit, Pages, Object, Text, View and Window.
std::vector<gui_kit::Menu> build_app_menus(gui::App& app);

// Builds the menus and installs them with the application's key bindings.
void install_app_menus(gui::App& app);

// The observer of a settings or session change: the menus built and installed again, then the
// entity notified so that its views redraw.
template <typename T>
void rebuild_menus_on_change(gui::Context<T>& cx) {
    install_app_menus(cx.app());
    cx.notify();
}

}  // namespace quirel_app::editor::window
