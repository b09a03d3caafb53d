#pragma once

#include "gui/element.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/handlers/document_sheets.hpp"

namespace quirel_app::editor::grid_sheet {

// The first line and the spacing in the document's unit; "Apply" sets both in one step.
gui::AnyElement grid_sheet_render(GridSheet& sheet, gui::Window& window, gui::Context<GridSheet>& cx);

}  // namespace quirel_app::editor::grid_sheet
