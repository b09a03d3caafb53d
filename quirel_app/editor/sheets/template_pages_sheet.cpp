#include "quirel_app/editor/sheets/template_pages_sheet.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace quirel_app::editor::sheets {

std::uint64_t sheet_page_number(double value) {
    if (!(value > 0)) return 0;
    const double rounded = std::round(value);
    // 2^64 itself is the first double past the range.
    if (rounded >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(rounded);
}

void apply_template_pages_sheet(Editor& editor, const TemplatePagesInput& input, gui::Window& window,
                                EditorContext& cx) {
    const std::uint64_t f = sheet_page_number(input.first);
    const std::uint64_t s = sheet_page_number(input.second);
    if (input.insert) {
        const std::uint64_t count = std::clamp<std::uint64_t>(f, 1, commands::kMostAddedPages);
        // After page 0 (and so into an empty document) the pages go before the first page.
        const std::uint64_t after = std::min(s, input.page_count);
        commands::add_pages(editor, window, cx,
                            after == 0 ? commands::before_first_page : static_cast<std::size_t>(after - 1),
                            count, input.choice, input.template_id);
        return;
    }
    std::vector<std::size_t> pages;
    if (input.page_count > 0) {
        const std::uint64_t a = std::min(f, input.page_count);
        const std::uint64_t b = std::min(s, input.page_count);
        // From page 0 names no page.
        if (std::min(a, b) > 0)
            for (std::uint64_t p = std::min(a, b); p <= std::max(a, b); ++p) pages.push_back(p - 1);
    }
    commands::apply_template_to_pages(editor, window, cx, pages,
                                      input.choice == commands::PageTemplateChoice::Given, input.template_id);
}

}  // namespace quirel_app::editor::sheets
