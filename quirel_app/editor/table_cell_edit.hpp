#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "gui/window.hpp"
#include "layout/model/story.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/table_structure.hpp"

namespace quirel_app::editor {

// A table block of a story and one cell of it, captured when the table section was built.
struct CellAddress {
    layout::model::Id story = 0;
    std::size_t block = 0;
    CellPosition cell;
    std::optional<CellPosition> corner = std::nullopt;  // the other corner of a selected rectangle of cells
};

// Runs `change` once on the cell record anchored at the address in a copy and commits "Table"; with a
// rectangle of cells, on every record that starts in it. A story, block or cell no longer there makes no
// step. True when a step was added.
bool edit_table_cell(Editor& editor, const CellAddress& address, gui::Window& window, EditorContext& cx,
                     const std::function<void(layout::model::Cell&)>& change);

// Runs `change` on the table block at the address and commits "Table".
bool edit_table_block(Editor& editor, layout::model::Id story, std::size_t block, gui::Window& window,
                      EditorContext& cx, const std::function<void(layout::model::Table&)>& change);

// A structure button of the table section on the cell's table.
void on_table_button(Editor& editor, const CellAddress& address, TableOperation operation,
                     gui::Window& window, EditorContext& cx);

// The selected rectangle of cells becomes one cell; "Table".
void merge_selected_cells(Editor& editor, const CellAddress& address, gui::Window& window, EditorContext& cx);

// The heading rows of the table, at most its row count.
void apply_header_rows(Editor& editor, layout::model::Id story, std::size_t block, std::uint64_t rows,
                       gui::Window& window, EditorContext& cx);

// The heading rows field: rounded, halves away from zero, and bounded to 0..20.
std::uint64_t header_rows_from_field(double value);

}  // namespace quirel_app::editor
