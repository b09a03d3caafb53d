#pragma once

#include <cstdint>

#include "quirel_app/editor/design/editor_closures.hpp"
#include "quirel_app/editor/table_cell_edit.hpp"
#include "quirel_app/editor/table_structure.hpp"

// The Design tab's table section, on the caret's cell captured when the section was built; every edit
// is one "Table" step, none when the table, the cell or the change is not there.
namespace quirel_app::editor::design {

// "tb-row-above" … "tb-distribute": the button's structure edit.
Click on_table_button(gui::WeakEntity<Editor> editor, CellAddress address, TableOperation operation);
// "tb-merge-right" and "tb-merge-down" while a range of cells is selected: the range becomes one cell.
Click on_merge_cells(gui::WeakEntity<Editor> editor, CellAddress address);
Click on_cell_fill_none(gui::WeakEntity<Editor> editor, CellAddress address);
Click on_cell_fill_chip(gui::WeakEntity<Editor> editor, CellAddress address, std::uint64_t swatch);
// Weight 700 or 400 on every run; a run without a font of its own gets "Arial".
Toggle cell_bold_toggled(gui::WeakEntity<Editor> editor, CellAddress address);
// Rounded (halves away from zero) into 0..20, at most the row count.
NumChange header_rows_changed(gui::WeakEntity<Editor> editor, CellAddress address);
Click on_cell_text_edit(gui::WeakEntity<Editor> editor);

}  // namespace quirel_app::editor::design
