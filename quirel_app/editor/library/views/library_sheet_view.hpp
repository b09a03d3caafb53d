#pragma once

#include "gui/element.hpp"
#include "gui/view.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/handlers/document_sheets.hpp"
#include "quirel_app/editor/library/library_sheet.hpp"

namespace quirel_app::editor::sheets {

gui::AnyElement library_sheet_render(library::LibrarySheet& sheet, gui::Window& window,
                                     gui::Context<library::LibrarySheet>& cx);
gui::AnyElement add_sheet_render(library::AddSheet& sheet, gui::Window& window,
                                 gui::Context<library::AddSheet>& cx);

}  // namespace quirel_app::editor::sheets
