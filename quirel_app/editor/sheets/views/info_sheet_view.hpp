#pragma once

#include <string_view>

#include "gui/element.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/handlers/document_sheets.hpp"

namespace quirel_app::editor::sheets {

// The name of the language a code names by its first two letters ("de_AT", "DE" and "de-CH" are
// "Deutsch"); any other code shows "English".
std::string_view info_language_name(std::string_view code);

// Title, author and text language; "Apply" writes them in one step.
gui::AnyElement info_sheet_render(InfoSheet& sheet, gui::Window& window, gui::Context<InfoSheet>& cx);

}  // namespace quirel_app::editor::sheets
