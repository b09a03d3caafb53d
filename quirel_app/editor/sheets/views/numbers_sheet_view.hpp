#pragma once

#include "gui/element.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/sheets/numbers_sheet.hpp"

namespace quirel_app::editor::sheets {

// The title, the note when there is one, a "numbers-{row}" field a value, then Cancel and OK; OK hands
// a copy of the values in row order to the sheet's callback.
gui::AnyElement numbers_sheet_render(NumbersSheet& sheet, gui::Window& window,
                                     gui::Context<NumbersSheet>& cx);

}  // namespace quirel_app::editor::sheets
