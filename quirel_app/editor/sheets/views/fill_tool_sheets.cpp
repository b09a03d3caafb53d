#include "quirel_app/editor/sheets/views/sheet_views.hpp"
#include "quirel_app/editor/sheets/views/tool_sheet_views.hpp"

namespace quirel_app::editor::sheets {

void fill_tool_sheets(EditorServices& services) {
    SheetDraw<Palette>::draw = palette_render;
    Palette::run_query = run_palette;
    SheetDraw<Shortcuts>::draw = shortcuts_render;
    SheetDraw<FindSheet>::draw = find_sheet_render;
    SheetDraw<spelling::SpellSheet>::draw = spell_sheet_render;
    glyphs::GlyphSheet::draw = glyph_sheet_render;
    story_editor::StoryEditor::draw = story_editor_render;
    SheetDraw<library::LibrarySheet>::draw = library_sheet_render;
    SheetDraw<library::AddSheet>::draw = add_sheet_render;
    services.open_merge_sheet = open_merge_sheet;
}

}  // namespace quirel_app::editor::sheets
