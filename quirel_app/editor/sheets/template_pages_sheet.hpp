#pragma once

#include <cstdint>

#include "gui/window.hpp"
#include "quirel_app/editor/commands/pages.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::sheets {

// What the page template sheet hands over when applied. Page numbers count from 1.
struct TemplatePagesInput {
    bool insert = true;  // clear: use a template on a range of pages
    commands::PageTemplateChoice choice = commands::PageTemplateChoice::SameAsBefore;
    layout::model::Id template_id = 0;
    std::uint64_t page_count = 0;
    double first = 0;   // "How many", or "From page"
    double second = 0;  // "After page", or "To page"
};

// A typed number to the nearest whole one, halves away from zero; negatives and NaN 0, huge values the
// largest.
std::uint64_t sheet_page_number(double value);

// Inserts the pages or gives the range its template, one step.
void apply_template_pages_sheet(Editor& editor, const TemplatePagesInput& input, gui::Window& window,
                                EditorContext& cx);

}  // namespace quirel_app::editor::sheets
