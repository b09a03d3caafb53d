#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/window.hpp"
#include "gui_kit/input_state.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/sheet_controls/table_controls.hpp"
#include "quirel_app/editor/sheets/table_insert.hpp"

namespace quirel_app::editor::sheets {

// "Insert Table…": the new table's size, for the caret (no target) or the rectangle drawn with the
// table tool. The document is untouched until Insert.
struct TableSheet {
    std::optional<TablePlacement> target;
    gui::WeakEntity<Editor> editor;
    sheet_controls::TableSheetFields size{.rows = 4, .columns = 3, .heading_rows = 1};

    gui::AnyElement render(gui::Window& window, gui::Context<TableSheet>& cx);
};

// A title, one text area of several lines, and Apply handing the text, as typed, to `on_apply`.
struct TextSheet {
    using Apply = std::function<void(const std::string& text, gui::Window&, gui::App&)>;

    std::string title;
    gui::Entity<gui_kit::InputState> text_input;
    std::shared_ptr<const Apply> on_apply;

    gui::AnyElement render(gui::Window& window, gui::Context<TextSheet>& cx);
};

// The text sheet's Apply: the whole text unchanged to the callback, then the sheet closes; a sheet
// already gone only closes.
void apply_text_sheet(const gui::WeakEntity<TextSheet>& sheet, gui::Window& window, gui::App& app);

// Open as dialogs when the editor has a current document. Insert table opens at 4 rows, 3 columns and
// 1 heading row; the cell text sheet needs a selected cell.
void open_table_sheet(Editor& editor, std::optional<geometry::Rect> placement, gui::Window& window,
                      EditorContext& cx);
void open_cell_text_sheet(Editor& editor, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::sheets
