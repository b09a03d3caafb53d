#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/action.hpp"
#include "gui/element.hpp"
#include "gui/window.hpp"
#include "gui_kit/popover.hpp"

namespace gui_kit {

struct MenuItem;

struct Menu {
    std::string title;
    std::vector<MenuItem> items;
};

struct MenuItem {
    enum class Kind : unsigned char { Action, Separator, Submenu, Services };
    Kind kind = Kind::Action;
    std::string label;
    gui::BoxedAction action;
    bool checked = false;
    bool disabled = false;
    std::optional<std::string> icon;
    // Filled from the keymap when the item is drawn or installed; a caller may set its own.
    std::optional<std::string> shortcut;
    std::shared_ptr<const Menu> submenu;
    // Runs in place of dispatching the action.
    std::function<void(gui::Window&, gui::App&)> on_select;
    // Runs in place of both, with the modifiers held at the click (none when chosen from the keyboard),
    // for items whose Alt-click does more.
    std::function<void(const gui::Modifiers&, gui::Window&, gui::App&)> on_choose;

    static MenuItem action_item(std::string label, gui::BoxedAction action, bool checked = false);
    static MenuItem separator();
    static MenuItem submenu_item(Menu menu);
    static MenuItem services(std::string title);
    MenuItem&& with_icon(std::string path) && {
        icon = std::move(path);
        return std::move(*this);
    }
};

// Whether a separator at the end of a menu is drawn; menus mirrored from elsewhere keep theirs.
enum class TrailingSeparator : bool { Drop, Keep };

// The items as drawn: no separator first or next to another, and none last unless kept.
std::vector<MenuItem> tidy_items(std::vector<MenuItem> items,
                                 TrailingSeparator trailing = TrailingSeparator::Drop);

inline constexpr float menu_row_height = 28;
inline constexpr float menu_separator_height = 9;
inline constexpr float menu_padding = 4;

struct MenuOptions {
    float min_width = 180;
    float max_height = 420;
    // Submenus take the same choice.
    TrailingSeparator trailing_separator = TrailingSeparator::Drop;
};

// The panel of a menu: rows of items that scroll inside the maximum height, with keyboard
// navigation. Choosing an item closes the popover it sits in, gives the focus back to the element
// that had it before, and dispatches the item's action from there.
class MenuPanel {
  public:
    MenuPanel(std::string id, std::vector<MenuItem> items, PopoverHandle popover, MenuOptions options = {})
        : id_(std::move(id)),
          items_(tidy_items(std::move(items), options.trailing_separator)),
          popover_(std::move(popover)),
          options_(options) {}
    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);

    struct State {
        int highlighted = -1;
        float scroll = 0;
        int open_submenu = -1;
        gui::FocusHandle submenu_focus;
        std::vector<std::shared_ptr<gui::Bounds>> rows;
    };

  private:
    std::string id_;
    std::vector<MenuItem> items_;
    PopoverHandle popover_;
    MenuOptions options_;
};

// A trigger that opens a menu below it with the left button.
gui::AnyElement dropdown_menu(std::string id,
                              std::function<gui::AnyElement(bool open, gui::Window&, gui::App&)> trigger,
                              std::function<std::vector<MenuItem>(gui::Window&, gui::App&)> items,
                              MenuOptions options = {}, Anchor anchor = Anchor::TopLeft);
// An area that opens a menu at the pointer with the right button, or at its middle when the
// focus is inside it and open_focused_context_menu asks.
gui::AnyElement context_menu(std::string id,
                             std::function<gui::AnyElement(bool open, gui::Window&, gui::App&)> area,
                             std::function<std::vector<MenuItem>(gui::Window&, gui::App&)> items,
                             MenuOptions options = {});

// Opens the context menu of the area around the focused element; false when there is none.
bool open_focused_context_menu(gui::Window& window, gui::App& app);

}  // namespace gui_kit
