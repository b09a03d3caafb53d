#include "quirel_app/editor/sheets/views/sheet_views.hpp"

// Stands in until insert table, cell text and table options are drawn; replaced by their views.
namespace quirel_app::editor::sheets {

void fill_table_sheets(EditorServices&) {}

}  // namespace quirel_app::editor::sheets
