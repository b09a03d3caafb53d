#pragma once

#include <cstdint>

#include "gui/window.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/table_cell_edit.hpp"

namespace quirel_app::editor::sheets {

// The Design tab's cell alignment: 4 left, 5 centred, 6 right.
void apply_cell_alignment(Editor& editor, const CellAddress& address, std::uint8_t alignment,
                          gui::Window& window, EditorContext& cx);
void apply_cell_bold(Editor& editor, const CellAddress& address, bool bold, gui::Window& window,
                     EditorContext& cx);

}  // namespace quirel_app::editor::sheets
