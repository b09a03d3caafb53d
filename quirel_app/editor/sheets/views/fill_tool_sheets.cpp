#include "quirel_app/editor/sheets/views/sheet_views.hpp"

// Stands in until the palette, find, spelling, glyphs, story editor, library and merge sheets are drawn;
// replaced by their views.
namespace quirel_app::editor::sheets {

void fill_tool_sheets(EditorServices&) {}

}  // namespace quirel_app::editor::sheets
