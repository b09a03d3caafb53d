#pragma once

#include <optional>
#include <string>

#include "gui/color.hpp"
#include "gui/element.hpp"
#include "gui/element_id.hpp"
#include "gui/window.hpp"
#include "gui_kit/icons.hpp"

namespace ui::chrome {

// The document's name in the title bar: a coloured badge with an icon, the name fitted to the
// room left, and an optional status after it.
struct DocTitle {
    std::string title;
    std::optional<std::string> status = std::nullopt;
    gui::Rgba badge_color;
    gui_kit::IconIndex badge_icon = 0;
    // The status's element id, so that the window can name it.
    std::optional<gui::ElementId> status_id = std::nullopt;

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);
};

gui::AnyElement doc_title_render(DocTitle title, gui::Window& window, gui::App& app);

}  // namespace ui::chrome
