#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/window.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::extras {

// One row of the contents sheet: a paragraph style and its level, 0 to 3.
struct ContentsLevel {
    std::string style;
    std::uint8_t level = 0;
};

// The page index clamped to the last page; 0 without pages.
std::size_t clamped_page(const layout::model::Document& document, std::size_t page);
// The layer a generated frame goes on: the last one open to new objects, else the first, else none.
layout::model::Id contents_layer(const layout::model::Document& document);

// The box inside the margins of the page where a new table of contents goes.
layout::model::Rect contents_frame_box(const layout::model::Document& document, std::size_t page);

// Stores the levels, then fills the table of contents again or puts a new one in a frame on the current
// page, one step; without headings the levels alone are stored and the user is told.
void apply_toc_sheet(Editor& editor, const std::string& title, const std::vector<ContentsLevel>& levels,
                     gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::extras
