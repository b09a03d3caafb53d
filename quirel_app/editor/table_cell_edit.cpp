#include "quirel_app/editor/table_cell_edit.hpp"

#include <algorithm>
#include <cmath>

#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor {

bool edit_table_block(Editor& editor, layout::model::Id story, std::size_t block, gui::Window& window,
                      EditorContext& cx, const std::function<void(layout::model::Table&)>& change) {
    return object_edit(editor, window, cx, &texts::UndoTexts::undo_table,
                       [&](doc_format::DocumentState& state) -> EditResult {
                           const layout::model::Story* found = layout::model::find_story(state.layout, story);
                           if (!found || block >= found->blocks.size() ||
                               !std::holds_alternative<layout::model::Table>(found->blocks[block]))
                               return {};
                           layout::model::Story* copy = layout::model::find_story_mut(state.layout, story);
                           change(std::get<layout::model::Table>(copy->blocks.make_mut(block)));
                           return {};
                       });
}

bool edit_table_cell(Editor& editor, const CellAddress& address, gui::Window& window, EditorContext& cx,
                     const std::function<void(layout::model::Cell&)>& change) {
    return edit_table_block(
        editor, address.story, address.block, window, cx, [&](layout::model::Table& table) {
            if (address.corner) {
                const CellRange range = covering_range(table, address.cell, *address.corner);
                for (layout::model::Cell& cell : table.cells)
                    if (range.first.row <= cell.row && cell.row <= range.last.row &&
                        range.first.column <= cell.column && cell.column <= range.last.column)
                        change(cell);
                return;
            }
            auto it = std::ranges::find_if(table.cells, [&](const layout::model::Cell& cell) {
                return cell.row == address.cell.row && cell.column == address.cell.column;
            });
            if (it != table.cells.end()) change(*it);
        });
}

void merge_selected_cells(Editor& editor, const CellAddress& address, gui::Window& window,
                          EditorContext& cx) {
    const CellPosition corner = address.corner.value_or(address.cell);
    edit_table_block(editor, address.story, address.block, window, cx, [&](layout::model::Table& table) {
        table_merge_range(table, covering_range(table, address.cell, corner));
    });
    DocumentTab* tab = editor.current();
    if (!tab) return;
    // The merged cell stays selected, with the caret at its start.
    const layout::model::Story* story =
        layout::model::find_story(tab->history().current_state().layout, address.story);
    const auto* table = story && address.block < story->blocks.size()
                            ? std::get_if<layout::model::Table>(&story->blocks[address.block])
                            : nullptr;
    if (!table) return;
    const CellRange range = covering_range(*table, address.cell, corner);
    tab->cell_selection = CellSelection{address.story,      address.block, range.first.row,
                                        range.first.column, std::nullopt,  layout::model::TextPos{}};
    cx.notify();
}

void on_table_button(Editor& editor, const CellAddress& address, TableOperation operation,
                     gui::Window& window, EditorContext& cx) {
    edit_table_block(editor, address.story, address.block, window, cx,
                     [&](layout::model::Table& table) { operation(table, address.cell); });
}

void apply_header_rows(Editor& editor, layout::model::Id story, std::size_t block, std::uint64_t rows,
                       gui::Window& window, EditorContext& cx) {
    edit_table_block(editor, story, block, window, cx, [&](layout::model::Table& table) {
        table.header_rows = std::min<std::uint64_t>(rows, table.rows.size());
    });
}

std::uint64_t header_rows_from_field(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<std::uint64_t>(std::clamp(std::round(value), 0.0, 20.0));
}

}  // namespace quirel_app::editor
