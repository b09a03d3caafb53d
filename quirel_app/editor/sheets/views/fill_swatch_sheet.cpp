#include "quirel_app/editor/sheets/views/sheet_views.hpp"
#include "quirel_app/editor/sheets/views/swatch_sheet.hpp"

namespace quirel_app::editor::sheets {

void fill_swatch_sheet(EditorServices& services) {
    services.open_new_colour_window = open_new_colour_window;
}

}  // namespace quirel_app::editor::sheets
