#include "quirel_app/editor/sheets/views/numbers_sheet_view.hpp"
#include "quirel_app/editor/sheets/views/sheet_views.hpp"
#include "quirel_app/editor/sheets/views/template_pages_sheet_view.hpp"

// The style, template, section and numbers sheets' views.
namespace quirel_app::editor::sheets {

void fill_style_sheets(EditorServices& services) {
    NumbersSheet::draw = numbers_sheet_render;
    services.open_template_pages_window = open_template_pages_window;
}

}  // namespace quirel_app::editor::sheets
