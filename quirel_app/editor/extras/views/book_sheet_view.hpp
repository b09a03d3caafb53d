#pragma once

#include "gui/element.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/handlers/document_sheets.hpp"

namespace quirel_app::editor::extras {

// The chapters in order with their move and remove buttons, "Add documents…" and the run-on
// choice; "Export PDF" closes the sheet and asks where the book goes.
gui::AnyElement book_sheet_render(BookSheet& sheet, gui::Window& window, gui::Context<BookSheet>& cx);

}  // namespace quirel_app::editor::extras
