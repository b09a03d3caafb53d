#pragma once

#include <optional>
#include <string>

#include "gui/element.hpp"
#include "gui/window.hpp"
#include "ui/color/conversions.hpp"

namespace ui::color {

// The round swatch that stands for a colour choice: the colour in a ring, or without a colour the
// custom-colour gradient. It handles no clicks itself; the popover around it opens on them.
struct Trigger {
    std::string id;
    std::optional<Rgb24> color;
    // The popover it opens is open.
    bool selected = false;
    bool enabled = true;

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);
};

// "#FF8000" for a colour; the localized "Custom colour" without one.
std::string trigger_label(const std::optional<Rgb24>& color);

gui::AnyElement color_trigger_render(Trigger trigger, gui::Window& window, gui::App& app);

}  // namespace ui::color
