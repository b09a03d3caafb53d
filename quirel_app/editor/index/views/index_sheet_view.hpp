#pragma once

#include "quirel_app/editor/handlers/text_sheets.hpp"

namespace quirel_app::editor::index {

// The term and "Apply", which marks it right after the selection; a term of spaces marks nothing.
gui::AnyElement index_sheet_render(IndexSheet& sheet, gui::Window& window, gui::Context<IndexSheet>& cx);

}  // namespace quirel_app::editor::index
