#pragma once

#include "gui/element.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/handlers/document_sheets.hpp"

namespace quirel_app::editor::sheets {

// The seven format cards, then the pages, PDF and picture rows that the chosen format has; "Export"
// closes the sheet and starts the export of the pages chosen.
gui::AnyElement export_sheet_render(ExportSheet& sheet, gui::Window& window, gui::Context<ExportSheet>& cx);

}  // namespace quirel_app::editor::sheets
