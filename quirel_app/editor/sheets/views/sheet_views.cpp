#include "quirel_app/editor/sheets/views/sheet_views.hpp"

#include "quirel_app/editor/sheets/frame/sheet_dialog.hpp"

namespace quirel_app::editor::sheets {

void fill_sheet_services(EditorServices& services) {
    services.open_sheet_dialog = open_sheet_dialog;
    fill_document_sheets(services);
    fill_table_sheets(services);
    fill_swatch_sheet(services);
    fill_style_sheets(services);
    fill_text_sheets(services);
    fill_tool_sheets(services);
}

}  // namespace quirel_app::editor::sheets
