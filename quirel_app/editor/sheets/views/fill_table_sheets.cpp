#include "quirel_app/editor/sheet_controls/table_options_sheet.hpp"
#include "quirel_app/editor/sheet_controls/table_sheets.hpp"
#include "quirel_app/editor/sheets/views/sheet_views.hpp"

namespace quirel_app::editor::sheets {

void fill_table_sheets(EditorServices& services) {
    services.open_table_sheet_window = open_table_sheet;
    services.open_cell_text_window = open_cell_text_sheet;
    services.open_table_options_window = extras::open_table_options_sheet;
}

}  // namespace quirel_app::editor::sheets
