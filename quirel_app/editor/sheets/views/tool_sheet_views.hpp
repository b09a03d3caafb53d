#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "gui/div.hpp"
#include "gui/element.hpp"
#include "gui/view.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/extras/merge_sheet.hpp"
#include "quirel_app/editor/find/find_sheet.hpp"
#include "quirel_app/editor/handlers/document_sheets.hpp"
#include "quirel_app/editor/handlers/glyph_sheet.hpp"
#include "quirel_app/editor/library/library_sheet.hpp"
#include "quirel_app/editor/spelling/spell_sheet.hpp"
#include "quirel_app/editor/story_editor/story_editor_sheet.hpp"

// The views of the palette, shortcuts, find, spelling, glyph, story editor, library and data merge
// sheets.
namespace quirel_app::editor::sheets {

// The palette shows at most this many matches.
inline constexpr std::size_t palette_rows_shown = 12;

gui::AnyElement palette_render(Palette& palette, gui::Window& window, gui::Context<Palette>& cx);
// Enter in the query: the first match closes the palette and runs; none leaves it open.
void run_palette(std::string_view query, gui::Window& window, gui::App& app);

gui::AnyElement shortcuts_render(Shortcuts& sheet, gui::Window& window, gui::Context<Shortcuts>& cx);
gui::AnyElement find_sheet_render(FindSheet& sheet, gui::Window& window, gui::Context<FindSheet>& cx);
gui::AnyElement spell_sheet_render(spelling::SpellSheet& sheet, gui::Window& window,
                                   gui::Context<spelling::SpellSheet>& cx);

// The characters of the glyph sheet's current set, in order.
std::vector<char32_t> glyph_set_characters(const glyphs::GlyphSheet& sheet);
gui::AnyElement glyph_sheet_render(glyphs::GlyphSheet& sheet, gui::Window& window,
                                   gui::Context<glyphs::GlyphSheet>& cx);

gui::AnyElement story_editor_render(story_editor::StoryEditor& sheet, gui::Window& window,
                                    gui::Context<story_editor::StoryEditor>& cx);
gui::AnyElement library_sheet_render(library::LibrarySheet& sheet, gui::Window& window,
                                     gui::Context<library::LibrarySheet>& cx);
gui::AnyElement add_sheet_render(library::AddSheet& sheet, gui::Window& window,
                                 gui::Context<library::AddSheet>& cx);

// The data merge sheet as an entity, drawn by its view; its fields as the opener filled them.
struct MergeSheetView {
    extras::MergeSheet sheet;
    gui::AnyElement render(gui::Window& window, gui::Context<MergeSheetView>& cx);
};
// The header's fields: each cell trimmed, empty ones left out.
std::vector<std::string> merge_sheet_fields(const extras::MergeSheet& sheet);
void open_merge_sheet(Editor& editor, extras::MergeSheet sheet, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::sheets
