#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gui/entity.hpp"
#include "gui_kit/input_state.hpp"
#include "gui_kit/menu.hpp"
#include "layout/model/story.hpp"
#include "layout/model/styles.hpp"
#include "quirel_app/editor/sheet_controls/sheet_change.hpp"
#include "quirel_app/editor/sheets/table_options.hpp"

// The insert-table and table options sheets' controls.
namespace quirel_app::editor::sheet_controls {

// The new table's size: whole numbers held as floats.
struct TableSheetFields {
    double rows = 3;
    double columns = 3;
    double heading_rows = 0;
};

void table_rows_changed(TableSheetFields& fields, double value);
void table_cols_changed(TableSheetFields& fields, double value);
void table_header_changed(TableSheetFields& fields, double value);

// The table options sheet: the values it applies, the table it edits with the document's table styles,
// the styles its menu offers (name and label) and the style name's input.
struct TableOptionsSheetFields {
    extras::TableOptionsRequest values;
    layout::model::Table table;
    layout::model::StyleList<layout::model::TableStyle> table_styles;
    std::vector<std::pair<std::string, std::string>> offered;
    gui::Entity<gui_kit::InputState> style_name_input;
};

// Heading and closing rows: whole numbers from 0 to 20. The lengths are taken as entered, in points.
void to_header_changed(TableOptionsSheetFields& fields, double value);
void to_footer_changed(TableOptionsSheetFields& fields, double value);
void to_col_width_changed(TableOptionsSheetFields& fields, double value);
void to_row_height_changed(TableOptionsSheetFields& fields, double value);
void to_new_style_changed(TableOptionsSheetFields& fields, bool on);
void to_inset_changed(TableOptionsSheetFields& fields, double value);
void to_line_width_changed(TableOptionsSheetFields& fields, double value);
void to_border_changed(TableOptionsSheetFields& fields, double value);
void to_text_size_changed(TableOptionsSheetFields& fields, double value);

// A style of the menu: the values reloaded from it, the place of the table kept; gives the style's name
// for the name's input. Nothing, and nothing changed, when the document has no such style.
std::optional<std::string> to_style_chosen(TableOptionsSheetFields& fields, const std::string& style);

// "to-style", built when it opens: one item per offered style.
std::vector<gui_kit::MenuItem> table_style_menu(std::vector<gui_kit::MenuItem> menu,
                                                const TableOptionsSheetFields& fields,
                                                const SheetFields<TableOptionsSheetFields>& sheet);

}  // namespace quirel_app::editor::sheet_controls
