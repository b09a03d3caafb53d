#pragma once

#include "gui/element.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/ink_plates/ink_sheet.hpp"

namespace quirel_app::editor::ink_plates {

// The plate chooser, the chosen plate's preview and what it shows; "Done" only closes.
gui::AnyElement ink_sheet_render(InkSheet& sheet, gui::Window& window, gui::Context<InkSheet>& cx);

}  // namespace quirel_app::editor::ink_plates
