#include "quirel_app/editor/sheets/views/sheet_views.hpp"

// Stands in until the text sheets are drawn; replaced by their views.
namespace quirel_app::editor::sheets {

void fill_text_sheets(EditorServices&) {}

}  // namespace quirel_app::editor::sheets
