#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gui/color.hpp"
#include "gui/element.hpp"
#include "gui/window.hpp"

namespace ui {

// The label of a keystroke of the binding notation ("secondary-shift-s" reads "Ctrl+Shift+S");
// unknown modifiers are dropped, "cmd" and "secondary" mean Ctrl. Never fails.
std::string keystroke_symbols(std::string_view keystroke);

}  // namespace ui

namespace ui::components::kbd {

// A key cap: the label on a small tinted box, in the palette's colours unless a colour is given.
struct Kbd {
    std::string label;
    std::optional<gui::Rgba> color;

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);
};

}  // namespace ui::components::kbd
