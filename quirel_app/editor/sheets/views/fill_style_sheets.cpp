#include "quirel_app/editor/sheets/views/sheet_views.hpp"

// Stands in until the style, template, section and numbers sheets are drawn; replaced by their views.
namespace quirel_app::editor::sheets {

void fill_style_sheets(EditorServices&) {}

}  // namespace quirel_app::editor::sheets
