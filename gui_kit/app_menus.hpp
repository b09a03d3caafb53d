#pragma once

#include <vector>

#include "gui/app.hpp"
#include "gui/key_bindings.hpp"
#include "gui_kit/menu.hpp"

namespace gui_kit {

// The application's menus as installed, an App global the in-window menu strip draws: Linux has
// no global menu bar.
struct AppMenus {
    std::vector<Menu> menus;
};

// Replaces the installed menus; each action item's shortcut is the label of its action's first
// binding in `keymap` (its own shortcut, when set, stays). Separators are tidied as menus draw them,
// a trailing one kept or dropped by `trailing`.
void set_menus(gui::App& app, std::vector<Menu> menus, const gui::Keymap& keymap,
               TrailingSeparator trailing = TrailingSeparator::Drop);
// The installed menus; none before the first set_menus.
const AppMenus* installed_menus(gui::App& app);

}  // namespace gui_kit
