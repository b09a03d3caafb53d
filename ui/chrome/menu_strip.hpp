#pragma once

#include <vector>

#include "gui/element.hpp"
#include "gui/window.hpp"
#include "gui_kit/menu.hpp"

namespace ui::chrome {

// The application's menus inside the window: a button per installed menu, or in its compact form
// one menu button listing every menu as a submenu. It reads the installed menus on every render.
struct MenuStrip {
    bool compact = false;

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);
};

gui::AnyElement menu_strip_render(MenuStrip strip, gui::Window& window, gui::App& app);

// How wide the strip is in its full form: each menu's button with its title and chevron.
float full_menu_strip_width(const gui::Window& window, gui::App& app);

// A copy of the installed menus; none before any are installed.
std::vector<gui_kit::Menu> clone_app_menus(gui::App& app);

// The popup rows of a menu's items: no leading or doubled separator (a trailing one stays),
// submenus filled the same way at any depth, system menus left out, actions with their label,
// action, checked and disabled flags.
std::vector<gui_kit::MenuItem> fill_popup_menu(const std::vector<gui_kit::MenuItem>& items);

// The panel settings of the strip's popups in this window: at least `min_width` wide, at most
// the viewport's height less 64 high, trailing separators kept.
gui_kit::MenuOptions menu_strip_options(float min_width, const gui::Window& window);

}  // namespace ui::chrome
