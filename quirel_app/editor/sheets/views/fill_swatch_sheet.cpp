#include "quirel_app/editor/sheets/views/sheet_views.hpp"

// Stands in until the swatch sheet are drawn; replaced by their views.
namespace quirel_app::editor::sheets {

void fill_swatch_sheet(EditorServices&) {}

}  // namespace quirel_app::editor::sheets
