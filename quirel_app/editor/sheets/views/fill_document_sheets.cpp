#include "quirel_app/editor/sheets/views/sheet_views.hpp"

// Stands in until new document, grid, file info, export, book, ink plates and the openers are drawn; replaced
// by their views.
namespace quirel_app::editor::sheets {

void fill_document_sheets(EditorServices& services) {
    fill_export_sheets(services);
}

}  // namespace quirel_app::editor::sheets
