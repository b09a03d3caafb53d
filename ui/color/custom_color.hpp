#pragma once

#include <string>

#include "gui/element.hpp"
#include "gui/window.hpp"
#include "gui_kit/popover.hpp"
#include "ui/color/color_picker.hpp"
#include "ui/color/conversions.hpp"

namespace ui::color {

// A colour trigger that opens the colour picker in a popover. The picker lives in the window's
// element state under the control's id; the colour applied there reaches on_change, and closing
// the popover any other way reports nothing.
struct CustomColor {
    OnApply on_change;
    std::string id;
    // What the picker opens on; also what the trigger shows unless gradient_trigger is set.
    Rgb24 color;
    gui_kit::Anchor anchor = gui_kit::Anchor::TopLeft;
    // Off: only a dimmed trigger, which opens nothing.
    bool enabled = true;
    // Opens the picker on `color` when it is closed at render time.
    bool open_now = false;
    bool gradient_trigger = false;

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);
};

gui::AnyElement custom_color_render(CustomColor control, gui::Window& window, gui::App& app);

}  // namespace ui::color
