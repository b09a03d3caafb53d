#include "quirel_app/editor/sheets/views/char_style_sheet_view.hpp"
#include "quirel_app/editor/sheets/views/numbers_sheet_view.hpp"
#include "quirel_app/editor/sheets/views/para_style_sheet_view.hpp"
#include "quirel_app/editor/sheets/views/section_sheet_view.hpp"
#include "quirel_app/editor/sheets/views/sheet_views.hpp"
#include "quirel_app/editor/sheets/views/template_pages_sheet_view.hpp"
#include "quirel_app/editor/sheets/views/template_sheet_view.hpp"

// The style, template, section and numbers sheets' views.
namespace quirel_app::editor::sheets {

void fill_style_sheets(EditorServices& services) {
    NumbersSheet::draw = numbers_sheet_render;
    SheetDraw<SectionSheet>::draw = section_sheet_render;
    services.open_template_pages_window = open_template_pages_window;
    services.open_char_style_window = open_char_style_window;
    services.open_para_style_window = open_para_style_window;
    services.open_template_window = open_template_window;
}

}  // namespace quirel_app::editor::sheets
