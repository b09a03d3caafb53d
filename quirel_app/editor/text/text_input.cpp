#include "quirel_app/editor/text/text_input.hpp"

#include <algorithm>

#include "layout/compose/story_text_model.hpp"
#include "quirel_app/editor/text/caret_offsets.hpp"
#include "quirel_app/editor/text/caret_view.hpp"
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
    if (!found) return std::nullopt;
    const std::string plain = layout::compose::story_plain_text(found->story.blocks);
    const TextPos at =
        layout::compose::locate_story_offset(found->story.blocks, byte_offset_of_utf16(plain, range.first));
    const std::optional<CaretSegment> segment = caret_view_segment(editor, at, app);
    if (!segment) return std::nullopt;
    const gui::Point origin = segment->canvas.origin;
    const float height = std::max(static_cast<float>(segment->bottom.y - segment->top.y), 1.0f);
    return gui::Bounds{
        {origin.x + static_cast<float>(segment->top.x), origin.y + static_cast<float>(segment->top.y)},
        {1.0f, height}};
}

}  // namespace quirel_app::editor::text
