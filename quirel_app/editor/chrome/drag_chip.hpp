#pragma once

#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/window.hpp"
#include "shell/shared_text.hpp"

namespace quirel_app::editor::chrome {

// What is drawn under the pointer while a chip is dragged: its label on a raised card.
struct DragChip {
    shell::SharedText label;
    gui::AnyElement render(gui::Window& window, gui::Context<DragChip>& cx);
};

}  // namespace quirel_app::editor::chrome
