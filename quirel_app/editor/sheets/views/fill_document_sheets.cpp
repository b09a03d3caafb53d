#include "quirel_app/editor/grid_sheet/views/grid_sheet_view.hpp"
#include "quirel_app/editor/sheet_draw.hpp"
#include "quirel_app/editor/sheets/views/info_sheet_view.hpp"
#include "quirel_app/editor/sheets/views/new_document_opener.hpp"
#include "quirel_app/editor/sheets/views/sheet_views.hpp"

namespace quirel_app::editor::sheets {

void fill_document_sheets(EditorServices& services) {
    services.open_new_document_window = open_new_document_window;
    SheetDraw<grid_sheet::GridSheet>::draw = grid_sheet::grid_sheet_render;
    SheetDraw<InfoSheet>::draw = info_sheet_render;
    fill_export_sheets(services);
}

}  // namespace quirel_app::editor::sheets
