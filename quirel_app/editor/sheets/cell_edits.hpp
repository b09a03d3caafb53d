#pragma once

#include <cstdint>

#include "gui/window.hpp"
#include "layout/model/text_props.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/table_cell_edit.hpp"

namespace quirel_app::editor::sheets {

// The Design tab's cell alignment: every paragraph of the cell takes it.
void apply_cell_alignment(Editor& editor, const CellAddress& address, layout::model::AlignKind alignment,
                          gui::Window& window, EditorContext& cx);
void apply_cell_bold(Editor& editor, const CellAddress& address, bool bold, gui::Window& window,
                     EditorContext& cx);

}  // namespace quirel_app::editor::sheets
