#pragma once

#include "quirel_app/editor/handlers/text_sheets.hpp"

namespace quirel_app::editor::extras {

// The heading, one level row per paragraph style, and "Insert" (or "Update" when the document has one).
gui::AnyElement toc_sheet_render(TocSheet& sheet, gui::Window& window, gui::Context<TocSheet>& cx);

}  // namespace quirel_app::editor::extras
