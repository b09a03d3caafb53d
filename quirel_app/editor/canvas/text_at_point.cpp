#include "quirel_app/editor/canvas/text_at_point.hpp"

#include "base/fatal.hpp"
#include "canvas/view/tile_canvas.hpp"
#include "layout/compose/story_text_model.hpp"
#include "quirel_app/editor/text/caret_offsets.hpp"

namespace quirel_app::editor::canvas_edit {

std::optional<geometry::Point> document_point_of(const Editor& editor, gui::Point point, gui::App& app) {
    if (!editor.canvas) base::fatal("the tile canvas lives as long as its editor");
    const ::canvas::view::TileCanvas& canvas = editor.canvas.read(app);
    if (!canvas.bounds_cell || !canvas.bounds_cell->bounds) return std::nullopt;
    const gui::Point origin = canvas.bounds_cell->bounds->origin;
    return ::canvas::screen_to_doc(canvas.viewport, point.x - origin.x, point.y - origin.y);
}

std::optional<TextHit> text_position_at_window_point(Editor& editor, gui::Point point, gui::App& app) {
    const auto at = document_point_of(editor, point, app);
    if (!at) return std::nullopt;
    std::optional<StepLayout> storage;
    const auto view = editor_hit_view(editor, storage);
    if (!view) return std::nullopt;
    return text_position_at_point(*view, at->x, at->y);
}

std::optional<std::size_t> character_index_for_point(Editor& editor, gui::Point point, gui::App& app) {
    const DocumentTab* tab = editor.current();
    if (tab == nullptr || !tab->caret) return std::nullopt;
    const auto hit = text_position_at_window_point(editor, point, app);
    const layout::model::Story* story = text::caret_story_in_view(editor);
    if (!hit || story == nullptr || hit->story != story->id) return std::nullopt;
    const std::string plain = layout::compose::story_plain_text(story->blocks);
    return text::utf16_offset_of_byte(plain, text::story_offset_of(story->blocks, hit->at));
}

std::optional<spelling::SpellingLookup> spelling_at_point(Editor& editor, gui::Point point, gui::App& app) {
    if (!editor.check_spelling) return std::nullopt;
    const auto hit = text_position_at_window_point(editor, point, app);
    if (!hit) return std::nullopt;
    return spelling::spelling_at_text_position(editor, {hit->story, hit->at.paragraph, hit->at.offset});
}

}  // namespace quirel_app::editor::canvas_edit
