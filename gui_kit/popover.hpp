#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/div.hpp"
#include "gui/element.hpp"
#include "gui/window.hpp"

namespace gui_kit {

// The corner of the popover that sits on the trigger: TopLeft opens below the trigger, aligned to
// its left edge; BottomRight opens above it, aligned to its right edge.
enum class Anchor : std::uint8_t { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

// Closes the popover it was handed by.
using ClosePopover = std::function<void(gui::Window&, gui::App&)>;

// What the content of an open popover gets: how to close it, the focus it took and where the
// focus was before, and a list where layers drawn outside the content (submenus) note their
// bounds so that presses on them do not count as outside.
struct PopoverHandle {
    ClosePopover close;
    gui::FocusHandle focus;
    std::optional<gui::FocusId> focus_before;
    std::shared_ptr<std::vector<std::shared_ptr<gui::Bounds>>> inside;
    // Opened from the keyboard: a menu then starts at its first item.
    bool by_keyboard = false;
};

// A trigger and the floating content it opens. Open state is the popover's own unless the owner
// controls it with open(); either way on_open_change hears every request to change it. An outside
// click or Escape closes it, and the focus goes back where it was.
class Popover {
  public:
    explicit Popover(std::string id) : id_(std::move(id)) {}

    Popover&& anchor(Anchor a) && {
        anchor_ = a;
        return std::move(*this);
    }
    // The trigger is told whether the popover is open.
    Popover&& trigger(std::function<gui::AnyElement(bool open, gui::Window&, gui::App&)> t) && {
        trigger_ = std::move(t);
        return std::move(*this);
    }
    Popover&& content(std::function<gui::AnyElement(const PopoverHandle&, gui::Window&, gui::App&)> c) && {
        content_ = std::move(c);
        return std::move(*this);
    }
    Popover&& open(bool o) && {
        open_ = o;
        return std::move(*this);
    }
    Popover&& on_open_change(std::function<void(bool, gui::Window&, gui::App&)> f) && {
        on_open_change_ = std::move(f);
        return std::move(*this);
    }
    // The button that opens it (the right one for context menus and flyouts).
    Popover&& mouse_button(gui::MouseButton b) && {
        button_ = b;
        return std::move(*this);
    }
    // Opens at the pointer rather than at a corner of the trigger.
    Popover&& at_pointer(bool on = true) && {
        at_pointer_ = on;
        return std::move(*this);
    }
    // Content is drawn without the popover's own card and tracks the handle's focus itself
    // (menus bring their own).
    Popover&& bare(bool on = true) && {
        bare_ = on;
        return std::move(*this);
    }
    // Enter, Space or Down on the focused trigger opens it (menus).
    Popover&& opens_from_keys(bool on = true) && {
        opens_from_keys_ = on;
        return std::move(*this);
    }

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);

    struct State {
        bool open = false;
        bool was_open = false;
        bool by_keyboard = false;
        gui::FocusHandle focus;
        std::optional<gui::FocusId> focus_before;
        // The focus as it was when the trigger was pressed, before the press could move it.
        std::optional<std::optional<gui::FocusId>> focus_at_press;
        gui::Point pointer;
        std::shared_ptr<gui::Bounds> trigger_bounds = std::make_shared<gui::Bounds>();
        std::shared_ptr<gui::Bounds> content_bounds = std::make_shared<gui::Bounds>();
        std::shared_ptr<std::vector<std::shared_ptr<gui::Bounds>>> inside =
            std::make_shared<std::vector<std::shared_ptr<gui::Bounds>>>();
    };

  private:
    std::string id_;
    Anchor anchor_ = Anchor::TopLeft;
    std::function<gui::AnyElement(bool, gui::Window&, gui::App&)> trigger_;
    std::function<gui::AnyElement(const PopoverHandle&, gui::Window&, gui::App&)> content_;
    std::optional<bool> open_;
    std::function<void(bool, gui::Window&, gui::App&)> on_open_change_;
    gui::MouseButton button_ = gui::MouseButton::Left;
    bool at_pointer_ = false;
    bool bare_ = false;
    bool opens_from_keys_ = false;
};

inline Popover popover(std::string id) {
    return Popover(std::move(id));
}

// Where a layer of `size` goes against an anchor box, for `anchor`.
gui::Point anchored_origin(gui::Bounds trigger, gui::Size size, Anchor anchor, float gap = 4);

}  // namespace gui_kit
