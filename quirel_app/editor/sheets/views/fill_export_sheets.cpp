#include "quirel_app/editor/extras/views/book_sheet_view.hpp"
#include "quirel_app/editor/ink_plates/views/ink_sheet_view.hpp"
#include "quirel_app/editor/sheets/views/export_sheet_view.hpp"
#include "quirel_app/editor/sheets/views/sheet_views.hpp"

namespace quirel_app::editor::sheets {

void fill_export_sheets(EditorServices&) {
    SheetDraw<ExportSheet>::draw = export_sheet_render;
    SheetDraw<extras::BookSheet>::draw = extras::book_sheet_render;
    SheetDraw<ink_plates::InkSheet>::draw = ink_plates::ink_sheet_render;
}

}  // namespace quirel_app::editor::sheets
