#pragma once

#include <cstdint>
#include <vector>

#include "quirel_app/editor/commands/export_start.hpp"

namespace quirel_app::editor::sheets {

enum class ExportRange : std::uint8_t { All = 0, Current = 1, Numbers = 2 };

// What the export sheet hands over on "Apply".
struct ExportSheetRequest {
    ExportRange range = ExportRange::All;
    double from = 1;
    double to = 1;
    ExportRequest request;  // its pages are filled from the range
};

// The page indices of a range: none for all pages, the current page, or the typed page numbers in either
// order, their end cut to the page count.
std::vector<std::uint64_t> export_sheet_pages(ExportRange range, double from, double to,
                                              std::size_t current_page, std::size_t page_count);

// Starts the export of the current document with the sheet's choices.
void start_sheet_export(Editor& editor, ExportSheetRequest sheet, commands::ExportFinished finished,
                        gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::sheets
