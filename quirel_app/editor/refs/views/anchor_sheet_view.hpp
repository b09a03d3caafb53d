#pragma once

#include "quirel_app/editor/handlers/text_sheets.hpp"

namespace quirel_app::editor::refs {

// The anchor's name and "Apply", which inserts it at the caret; a name of spaces inserts nothing.
gui::AnyElement anchor_sheet_render(AnchorSheet& sheet, gui::Window& window, gui::Context<AnchorSheet>& cx);

}  // namespace quirel_app::editor::refs
