#include "quirel_app/editor/sheets/export_sheet_start.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/sheets/table_insert.hpp"

namespace quirel_app::editor::sheets {

std::vector<std::uint64_t> export_sheet_pages(ExportRange range, double from, double to,
                                              std::size_t current_page, std::size_t page_count) {
    if (range == ExportRange::All) return {};
    if (range == ExportRange::Current) return {current_page};
    // fmin and fmax let a number win over NaN.
    const std::uint64_t a = table_count(std::fmin(from, to));
    const std::uint64_t b = std::min<std::uint64_t>(table_count(std::fmax(from, to)), page_count);
    std::vector<std::uint64_t> pages;
    for (std::uint64_t n = std::max<std::uint64_t>(a, 1); n <= b; ++n) pages.push_back(n - 1);
    return pages;
}

void start_sheet_export(Editor& editor, ExportSheetRequest sheet, commands::ExportFinished finished,
                        gui::Window& window, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab) return;
    sheet.request.pages = export_sheet_pages(sheet.range, sheet.from, sheet.to, tab->current_page,
                                             tab->history().current_state().layout.pages.size());
    commands::start_export(editor, std::move(sheet.request), std::nullopt, std::move(finished), window, cx);
}

}  // namespace quirel_app::editor::sheets
