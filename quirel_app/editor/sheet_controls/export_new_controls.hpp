#pragma once

#include <cstdint>
#include <string_view>

#include "doc_format/document_state.hpp"
#include "layout/samples/blank_document.hpp"
#include "quirel_app/editor/export/export_request.hpp"
#include "quirel_app/editor/sheets/export_sheet_start.hpp"

// The export and new-document sheets' controls, each a change of the sheet's fields.
namespace quirel_app::editor::sheet_controls {

// The export sheet's fields are what it hands over: the options with the typed range.
using ExportOptions = sheets::ExportSheetRequest;

void export_bleed_changed(ExportOptions& fields, bool on);
void export_marks_changed(ExportOptions& fields, bool on);
void export_spreads_changed(ExportOptions& fields, bool on);
// Whole page numbers of at least 1; the two are not ordered here and have no upper bound.
void export_from_changed(ExportOptions& fields, double value);
void export_to_changed(ExportOptions& fields, double value);
// A preset row: 150 dpi, bleed and crop marks only for the print shop, no spreads, the picture option off.
void choose_export_preset(ExportOptions& fields, ExportKind kind);

// The new-document sheet: the settings in points, the unit it shows them in, and whether it edits the
// open document's setup.
struct NewSheetFields {
    layout::samples::NewDocumentSettings settings;
    doc_format::Units unit = doc_format::Units::Millimetres;
    bool edits_setup = false;
};

// The nine length fields ("new-w" … "new-slug"): the value in `unit` as points, negative ones 0; width
// and height within 10 to 15000. An id that is none of the others lands in the bleed.
void new_length_changed(NewSheetFields& fields, std::string_view id, doc_format::Units unit, double value);
void new_pages_changed(NewSheetFields& fields, double value);
void new_cols_changed(NewSheetFields& fields, double value);
void new_facing_changed(NewSheetFields& fields, bool on);
void new_primary_changed(NewSheetFields& fields, bool on);
void new_orient_clicked(NewSheetFields& fields);

// A page size row of the new-document sheet.
struct PageSizeRow {
    double width = 0;
    double height = 0;
    std::uint64_t pages = 1;
    double margin = 0;
    double bleed = 0;
    std::uint16_t columns = 1;
    bool facing = false;
};

inline constexpr double kSizeRowGutter = 14.17322834645669;  // 5 mm

// The row's page settings; the page count stays while the sheet edits the open document's setup.
void choose_page_size(NewSheetFields& fields, const PageSizeRow& row);

}  // namespace quirel_app::editor::sheet_controls
