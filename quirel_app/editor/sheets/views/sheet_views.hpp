#pragma once

#include "quirel_app/editor/editor_services.hpp"

namespace quirel_app::editor::sheets {

// Fills the services' sheet dialog and sheet openers, and the sheet records' draw slots, with the
// sheets' views.
void fill_sheet_services(EditorServices& services);

// Each group of sheets fills its own share, in its own file.
// New document and setup, baseline grid, file info, export, book, ink plates; the eight sheet openers.
void fill_document_sheets(EditorServices& services);
// Export, book and ink plates; called by fill_document_sheets.
void fill_export_sheets(EditorServices& services);
// Insert table, cell text and table options.
void fill_table_sheets(EditorServices& services);
// The swatch sheet.
void fill_swatch_sheet(EditorServices& services);
// Paragraph and character styles, page template, section, template pages and numbers.
void fill_style_sheets(EditorServices& services);
// Tab stops, automatic styles, paragraph extras, cross-references, anchors, index, footnotes, links
// and the table of contents.
void fill_text_sheets(EditorServices& services);
// Palette, shortcuts, find and change, spelling, glyphs, story editor, library and data merge.
void fill_tool_sheets(EditorServices& services);

}  // namespace quirel_app::editor::sheets
