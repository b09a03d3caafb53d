#include <tuple>
#include <utility>

#include "gui/div.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/canvas/new_item_place.hpp"
#include "quirel_app/editor/handlers/sheet_opening.hpp"
#include "quirel_app/editor/sheet_controls/table_sheets.hpp"
#include "quirel_app/editor/sheet_widths.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/areas/design_tab.hpp"
#include "texts/areas/window.hpp"
#include "texts/lookup.hpp"

namespace quirel_app::editor::sheets {
using sheet_controls::TableSheetFields;

gui::AnyElement TableSheet::render(gui::Window&, gui::Context<TableSheet>& cx) {
    gui::App& app = cx.app();
    const auto& design_tab_texts = texts::current_texts<texts::DesignTabTexts>();
    const auto& window_texts = texts::current_texts<texts::WindowTexts>();
    const sheet_controls::SheetFields<TableSheetFields> fields(cx.weak_entity(), &TableSheet::size);
    std::vector<gui::AnyElement> rows;
    rows.push_back(sheet_note(std::string(design_tab_texts.dtab_insert_table_note), app).into_element());
    using Change = void (*)(TableSheetFields&, double);
    const std::tuple<std::string_view, const char*, double, Change> counts[] = {
        {design_tab_texts.dtab_rows, "table-rows", size.rows, sheet_controls::table_rows_changed},
        {design_tab_texts.dtab_columns, "table-cols", size.columns, sheet_controls::table_cols_changed},
        {design_tab_texts.dtab_heading_rows, "table-header", size.heading_rows,
         sheet_controls::table_header_changed},
    };
    SheetClick insert =
        confirm_sheet(cx.weak_entity(), [](const TableSheet& s, gui::App&) -> std::optional<SheetStep> {
            return [target = s.target, size = s.size](Editor& e, gui::Window& w, EditorContext& ecx) {
                insert_table_from_sheet(e, target, size.rows, size.columns, size.heading_rows, w, ecx);
            };
        });
    // Rows has the focus so typed digits land in it; Enter in any field is Insert.
    for (const auto& [label, id, value, change] : counts)
        rows.push_back(
            widgets::labeled_num_row(std::string(label),
                                     widgets::NumField{.value = value,
                                                       .id = id,
                                                       .on_change = fields.number(change),
                                                       .focus_on_open = id == std::get<1>(counts[0])},
                                     app));
    return sheet_frame(std::string(window_texts.win_menu_insert_table), std::move(rows),
                       sheet_buttons(std::string(design_tab_texts.dtab_insert), std::move(insert), app), app);
}

void open_table_sheet(Editor& editor, std::optional<geometry::Rect> placement, gui::Window& window,
                      EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    if (!tab) return;
    TableSheet sheet;
    if (placement)
        sheet.target = TablePlacement{
            canvas_edit::new_item_target(tab->history().edited_template, tab->current_page), *placement};
    sheet.editor = cx.weak_entity();
    open_sheet(editor, std::move(sheet), sheet_widths::table, window, cx);
}

}  // namespace quirel_app::editor::sheets
