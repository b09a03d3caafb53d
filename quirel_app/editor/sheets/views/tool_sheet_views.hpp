#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "gui/div.hpp"
#include "gui/element.hpp"
#include "gui/view.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/extras/views/merge_sheet_view.hpp"
#include "quirel_app/editor/find/find_sheet.hpp"
#include "quirel_app/editor/handlers/document_sheets.hpp"
#include "quirel_app/editor/handlers/glyph_sheet.hpp"
#include "quirel_app/editor/library/views/library_sheet_view.hpp"
#include "quirel_app/editor/spelling/views/spell_sheet_view.hpp"
#include "quirel_app/editor/story_editor/views/story_editor_view.hpp"

// The views of the palette, shortcuts, find and glyph sheets, and those of the spelling, story editor,
// library and data merge sheets, which their own folders build.
namespace quirel_app::editor::sheets {

// The palette shows at most this many matches.
inline constexpr std::size_t palette_rows_shown = 12;

gui::AnyElement palette_render(Palette& palette, gui::Window& window, gui::Context<Palette>& cx);
// Enter in the query: the first match closes the palette and runs; none leaves it open.
void run_palette(std::string_view query, gui::Window& window, gui::App& app);

gui::AnyElement shortcuts_render(Shortcuts& sheet, gui::Window& window, gui::Context<Shortcuts>& cx);
gui::AnyElement find_sheet_render(FindSheet& sheet, gui::Window& window, gui::Context<FindSheet>& cx);

// The characters of the glyph sheet's current set, in order.
std::vector<char32_t> glyph_set_characters(const glyphs::GlyphSheet& sheet);
gui::AnyElement glyph_sheet_render(glyphs::GlyphSheet& sheet, gui::Window& window,
                                   gui::Context<glyphs::GlyphSheet>& cx);

}  // namespace quirel_app::editor::sheets
