#include "quirel_app/editor/text/text_input.hpp"

#include <algorithm>

#include "canvas/view/tile_canvas.hpp"
#include "layout/compose/caret_geometry.hpp"
#include "layout/compose/story_text_model.hpp"
#include "quirel_app/editor/text/caret_offsets.hpp"
#include "quirel_app/editor/text/typing.hpp"

namespace quirel_app::editor::text {

std::optional<SelectedTextRange> selected_text_range(const Editor& editor) {
    const std::optional<CaretStory> found = caret_story(editor);
    if (!found) return std::nullopt;
    const std::string plain = layout::compose::story_plain_text(found->story.blocks);
    const auto [from, to] = ordered_range(found->caret);
    const auto units = [&](TextPos pos) {
        return utf16_offset_of_byte(plain, story_offset_of(found->story.blocks, pos));
    };
    return SelectedTextRange{{units(from), units(to)}, text_pos_less(found->caret.head, found->caret.anchor)};
}

std::optional<Utf16Range> marked_text_range(const Editor& editor) {
    const std::optional<CaretStory> found = caret_story(editor);
    if (!found || !editor.marked_range) return std::nullopt;
    const std::string plain = layout::compose::story_plain_text(found->story.blocks);
    return Utf16Range{utf16_offset_of_byte(plain, editor.marked_range->start),
                      utf16_offset_of_byte(plain, editor.marked_range->end)};
}

std::optional<TextForRange> text_for_range(const Editor& editor, Utf16Range range) {
    const std::optional<CaretStory> found = caret_story(editor);
    if (!found) return std::nullopt;
    const std::string plain = layout::compose::story_plain_text(found->story.blocks);
    const std::size_t from = byte_offset_of_utf16(plain, std::min(range.first, range.second));
    const std::size_t to = byte_offset_of_utf16(plain, std::max(range.first, range.second));
    return TextForRange{plain.substr(from, to - from),
                        {utf16_offset_of_byte(plain, from), utf16_offset_of_byte(plain, to)}};
}

void replace_and_mark_text(Editor& editor, std::optional<Utf16Range> range, std::string_view text,
                           std::optional<Utf16Range> selected, gui::Window& window, EditorContext& cx) {
    const auto inserted = edit_caret_story_text(editor, range, text, window, cx);
    if (!inserted) return;
    if (inserted->first < inserted->second)
        editor.marked_range = ByteRange{inserted->first, inserted->second};
    DocumentTab* tab = editor.current();
    if (!selected || !tab || !tab->caret) return;
    const std::string typed = clean_typed_text(text);
    const std::size_t at = inserted->first + byte_offset_of_utf16(typed, selected->first);
    const auto* now = layout::model::find_story(tab->history().current_state().layout, tab->caret->story);
    if (!now) return;
    const TextPos pos = layout::compose::locate_story_offset(now->blocks, at);
    tab->caret->anchor = pos;
    tab->caret->head = pos;
}

void unmark_text(Editor& editor) {
    editor.marked_range.reset();
}

void handle_canvas_input(const gui::Entity<Editor>& editor, gui::Window& window, gui::App& app) {
    window.handle_input(editor.read(app).canvas_focus,
                        std::make_shared<EditorInputHandler>(app, window.id(), editor.downgrade()));
}

std::optional<gui::Bounds> bounds_for_range(Editor& editor, Utf16Range range, gui::App& app) {
    const std::optional<CaretStory> found = caret_story(editor);
    if (!found || !editor.canvas) return std::nullopt;
    const std::string plain = layout::compose::story_plain_text(found->story.blocks);
    const TextPos at =
        layout::compose::locate_story_offset(found->story.blocks, byte_offset_of_utf16(plain, range.first));
    const StepLayout& layout =
        editor.transient ? editor.transient->layout : current_layout(*editor.current());
    if (!layout.composition || !layout.document) return std::nullopt;
    const auto& stories = *layout.composition;
    auto composed = std::find_if(stories.begin(), stories.end(), [&](const auto& s) {
        return s.story_id == found->caret.story &&
               (!found->caret.frame || std::any_of(s.frames.begin(), s.frames.end(), [&](const auto& f) {
                   return f.item_id == *found->caret.frame;
               }));
    });
    if (composed == stories.end())
        composed = std::find_if(stories.begin(), stories.end(),
                                [&](const auto& s) { return s.story_id == found->caret.story; });
    if (composed == stories.end()) return std::nullopt;
    const auto geometry =
        layout::compose::caret_geometry(*layout.document, *composed, found->story.blocks, at);
    if (!geometry) return std::nullopt;
    const auto placement = std::find_if(layout.placements.begin(), layout.placements.end(),
                                        [&](const auto& p) { return p.page_index == geometry->page_index; });
    if (placement == layout.placements.end()) return std::nullopt;
    const canvas::view::TileCanvas& canvas = editor.canvas.read(app);
    if (!canvas.bounds_cell || !canvas.bounds_cell->bounds) return std::nullopt;
    const geometry::Point top = canvas::doc_to_screen(canvas.viewport, placement->x + geometry->top.x,
                                                      placement->y + geometry->top.y);
    const geometry::Point bottom = canvas::doc_to_screen(canvas.viewport, placement->x + geometry->bottom.x,
                                                         placement->y + geometry->bottom.y);
    const gui::Point origin = canvas.bounds_cell->bounds->origin;
    const float height = std::max(static_cast<float>(bottom.y - top.y), 1.0f);
    return gui::Bounds{{origin.x + static_cast<float>(top.x), origin.y + static_cast<float>(top.y)},
                       {1.0f, height}};
}

}  // namespace quirel_app::editor::text
