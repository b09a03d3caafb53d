#pragma once

#include "gui/app.hpp"
#include "gui/view.hpp"
#include "gui/window.hpp"
#include "gui_kit/root.hpp"

namespace quirel_app::editor::sheets {

// The kit's dialog has no inner padding of its own, so the sheet's content brings this much.
inline constexpr float sheet_dialog_padding = 20;

// The dialog that shows a sheet: `width` wide, the sheet's view as its only content.
gui_kit::DialogOptions sheet_dialog_content(gui::AnyView sheet, float width);

// Opens the sheet over the window in the kit's dialog layer; the dialog takes the focus and gives
// it back when it closes. Escape closes it like Cancel.
void open_sheet_dialog(gui::AnyView sheet, float width, gui::Window& window, gui::App& app);

// Closes the window's topmost dialog, which is the sheet.
void close_sheet_dialog(gui::Window& window, gui::App& app);

}  // namespace quirel_app::editor::sheets
