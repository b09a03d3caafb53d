#include <algorithm>

#include "quirel_app/editor/text/caret_offsets.hpp"
#include "quirel_app/editor/text/caret_view.hpp"
#include "quirel_app/editor/text/cell_typing.hpp"
#include "quirel_app/editor/text/text_input.hpp"
#include "quirel_app/editor/text/typing.hpp"

namespace quirel_app::editor {

template <typename F>
void EditorInputHandler::update(F&& f) {
    gui::Window* window = app_.window(window_);
    auto editor = editor_.upgrade();
    if (!window || !editor) return;
    editor->update(app_, [&](Editor& e, EditorContext& cx) { f(e, *window, cx); });
}

void EditorInputHandler::insert_text(std::string_view text) {
    update([&](Editor& e, gui::Window& w, EditorContext& cx) {
        if (const DocumentTab* tab = e.current(); tab && text::typing_in_cell(*tab))
            text::type_in_cell(e, text, w, cx);
        else
            text::edit_caret_story_text(e, std::nullopt, text, w, cx);
    });
}

void EditorInputHandler::set_marked_text(std::string_view text, int cursor) {
    update([&](Editor& e, gui::Window& w, EditorContext& cx) {
        // The framework's cursor is a byte offset into the composed text.
        const std::string_view head = text.substr(0, std::clamp<std::size_t>(cursor, 0, text.size()));
        const std::size_t units = text::utf16_offset_of_byte(text, head.size());
        text::replace_and_mark_text(e, std::nullopt, text, text::Utf16Range{units, units}, w, cx);
    });
}

std::optional<gui::Bounds> EditorInputHandler::caret_bounds() const {
    // The framework asks for the caret, which is the start of the selection.
    auto editor = editor_.upgrade();
    if (!editor) return std::nullopt;
    // Asked on every pass of the event loop: the start is placed from the caret itself, since going through
    // the story's UTF-16 offsets reads the whole story.
    return editor->update(app_, [&](Editor& e, EditorContext&) -> std::optional<gui::Bounds> {
        const std::optional<text::CaretStory> found = text::caret_story(e);
        if (!found) return std::nullopt;
        // A key typed here converts the caret to an offset in its story: counted now, between keys, the
        // story's offsets are not walked whole by the first key typed after the caret came to it. Once
        // for each state of the document: counting walks the story's table of chunks.
        const DocumentTab* tab = e.current();
        const OffsetsCounted counted{tab ? tab->serial() : 0, tab ? tab->history().selection_changes : 0,
                                     found->caret.story};
        if (!tab || counted != offsets_counted_) {
            (void)e.story_offsets.offset_of(found->story.blocks, found->caret.head);
            offsets_counted_ = counted;
        }
        const std::optional<text::CaretSegment> segment =
            text::caret_view_segment(e, text::ordered_range(found->caret).first, app_);
        if (!segment) return std::nullopt;
        const gui::Point origin = segment->canvas.origin;
        const float height = std::max(static_cast<float>(segment->bottom.y - segment->top.y), 1.0f);
        return gui::Bounds{
            {origin.x + static_cast<float>(segment->top.x), origin.y + static_cast<float>(segment->top.y)},
            {1.0f, height}};
    });
}

void EditorInputHandler::unmark_text() {
    // The framework unmarks when the composition becomes empty: the composed text is withdrawn.
    update([&](Editor& e, gui::Window& w, EditorContext& cx) {
        if (e.marked_range) text::replace_and_mark_text(e, std::nullopt, "", std::nullopt, w, cx);
        text::unmark_text(e);
    });
}

}  // namespace quirel_app::editor
