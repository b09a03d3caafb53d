#include "quirel_app/editor/sheets/cell_edits.hpp"

#include "quirel_app/document/control_edits.hpp"

namespace quirel_app::editor::sheets {

void apply_cell_alignment(Editor& editor, const CellAddress& address, layout::model::AlignKind alignment,
                          gui::Window& window, EditorContext& cx) {
    const layout::model::Align align{alignment, layout::model::AlignKind::Left};
    edit_table_cell(editor, address, window, cx,
                    [&](layout::model::Cell& cell) { document::set_cell_alignment(cell, align); });
}

void apply_cell_bold(Editor& editor, const CellAddress& address, bool bold, gui::Window& window,
                     EditorContext& cx) {
    edit_table_cell(editor, address, window, cx,
                    [&](layout::model::Cell& cell) { document::set_cell_bold(cell, bold); });
}

}  // namespace quirel_app::editor::sheets
