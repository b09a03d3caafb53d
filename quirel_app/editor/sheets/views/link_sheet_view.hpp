#pragma once

#include "quirel_app/editor/handlers/text_sheets.hpp"

namespace quirel_app::editor::sheets {

// The target field with its placeholder while empty, the refusal line, "No link", "Cancel" and "Apply".
gui::AnyElement link_sheet_render(LinkSheet& sheet, gui::Window& window, gui::Context<LinkSheet>& cx);

}  // namespace quirel_app::editor::sheets
