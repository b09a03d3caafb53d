#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "gui/element.hpp"
#include "gui/window.hpp"
#include "gui_kit/icons.hpp"
#include "gui_kit/popover.hpp"

namespace ui {
struct UiPalette;
}

namespace ui::components::menu {

using MenuAction = std::function<void(gui::Window&, gui::App&)>;

// A row of the library's menu; copies share the action.
struct MenuItem {
    std::string key;  // the row's element id
    std::string label;
    std::optional<std::string> shortcut = std::nullopt;
    std::shared_ptr<const MenuAction> action = nullptr;
    std::optional<gui_kit::IconIndex> icon = std::nullopt;
    bool danger = false;
    bool disabled = false;
};

struct Separator {};

using MenuEntry = std::variant<MenuItem, Separator>;

// A mouse-only list of rows and separators, drawn inside a popover: no focus, no keys, no state.
struct Menu {
    std::vector<MenuEntry> entries;
    gui::AnyElement render(gui::Window& window, gui::App& app);
};

gui::AnyElement menu_element(std::vector<MenuEntry> entries);
gui::AnyElement menu_render(Menu menu, gui::Window& window, gui::App& app);
gui::AnyElement menu_entry_element(const MenuEntry& entry, const UiPalette& palette);

// The floating panel of a popover showing a menu: the card, its shadows and the rows.
gui::AnyElement menu_popover_panel(std::vector<MenuEntry> entries, const gui_kit::PopoverHandle& handle,
                                   gui::App& app);

// What a popover's trigger callback returns: the wrapped element, drawn unchanged.
struct Trigger {
    explicit Trigger(gui::AnyElement child) : child(std::move(child)) {}
    gui::AnyElement child;
    bool open = false;

    Trigger&& set_open(bool is_open) && {
        open = open || is_open;
        return std::move(*this);
    }
    gui::AnyElement into_element() && { return std::move(child); }
};

}  // namespace ui::components::menu
