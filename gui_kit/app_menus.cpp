#include "gui_kit/app_menus.hpp"

#include "gui_kit/key_bindings.hpp"

namespace gui_kit {

namespace {
Menu with_shortcuts(Menu menu, const gui::Keymap& keymap, TrailingSeparator trailing) {
    menu.items = tidy_items(std::move(menu.items), trailing);
    for (auto& item : menu.items) {
        if (item.kind == MenuItem::Kind::Action && !item.shortcut && !item.action.empty()) {
            item.shortcut = key_label_for(keymap, item.action);
        } else if (item.kind == MenuItem::Kind::Submenu && item.submenu) {
            item.submenu = std::make_shared<const Menu>(with_shortcuts(*item.submenu, keymap, trailing));
        }
    }
    return menu;
}
}  // namespace

void set_menus(gui::App& app, std::vector<Menu> menus, const gui::Keymap& keymap,
               TrailingSeparator trailing) {
    AppMenus installed;
    for (auto& menu : menus) installed.menus.push_back(with_shortcuts(std::move(menu), keymap, trailing));
    app.set_global(std::move(installed));
    app.refresh_windows();
}

const AppMenus* installed_menus(gui::App& app) {
    return app.has_global<AppMenus>() ? &app.global<AppMenus>() : nullptr;
}

}  // namespace gui_kit
