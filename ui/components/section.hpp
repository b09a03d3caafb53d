#pragma once

#include <string>
#include <vector>

#include "gui/element.hpp"
#include "gui/element_id.hpp"
#include "gui/window.hpp"

namespace ui::components::section {

// A titled block of a panel whose heading explains itself: as a tooltip under the pointer, and
// inline under the heading while the keyboard has brought the focus there.
struct HelpSection {
    std::vector<gui::AnyElement> children;
    gui::ElementId id;
    std::string title;
    std::string body;

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);
};

}  // namespace ui::components::section
