#pragma once

#include "gui/view.hpp"
#include "gui_kit/root.hpp"

namespace quirel_app::editor::canvas_edit {

inline constexpr float kPaletteWidth = 640;
inline constexpr float kPaletteTop = 80;

// The command palette as a dialog of the kit: 640 wide, 80 from the window's top, the palette view as its
// content; every other setting the kit's own. The dialog holds the view until it closes.
gui_kit::DialogOptions palette_dialog_builder(gui::AnyView palette);

}  // namespace quirel_app::editor::canvas_edit
