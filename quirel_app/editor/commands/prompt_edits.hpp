#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "gui/window.hpp"
#include "quirel_app/editor/document_tab.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::commands {

// A typed count: half away from zero; negative or not a number gives 0, beyond the range the largest.
std::uint64_t rounded_count(double value);

// Points per unit of the unit byte (0 mm, 1 cm, 2 in, 3 pt, 4 pc); a point for an unknown byte.
double points_per_unit(std::uint8_t unit);

// The prompts' continuations: the values of their number fields, in field order.
void go_to_page_number(Editor& editor, std::span<const double> values, std::size_t page_count,
                       gui::Window& window, EditorContext& cx);
void slant_selection(Editor& editor, std::span<const double> values, gui::Window& window, EditorContext& cx);
void step_and_repeat(Editor& editor, std::span<const double> values, std::uint8_t unit, gui::Window& window,
                     EditorContext& cx);

// The sheets' continuations: a table cell's new text, one character typed at the caret, a library item.
void set_cell_text(Editor& editor, const CellSelection& cell, std::string_view text, gui::Window& window,
                   EditorContext& cx);
void insert_glyph(Editor& editor, char32_t character, gui::Window& window, EditorContext& cx);
void place_chosen_library_item(Editor& editor, const std::filesystem::path& path, gui::Window& window,
                               EditorContext& cx);

}  // namespace quirel_app::editor::commands
