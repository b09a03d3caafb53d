#include <variant>
#include <vector>

#include "canvas/hit_test.hpp"
#include "quirel_app/editor/canvas/canvas_hit.hpp"
#include "quirel_app/editor/canvas/caret.hpp"
#include "quirel_app/editor/commands/clipboard.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/handlers/frame.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/text/cell_typing.hpp"

namespace quirel_app::editor {

namespace model = layout::model;

namespace {

// The end of the story's last paragraph, trailing tables passed over; (0, 0) without a paragraph.
model::TextPos story_text_end(const model::Story& story) {
    for (std::size_t i = story.blocks.size(); i-- > 0;) {
        const auto* para = std::get_if<model::Para>(&story.blocks[i]);
        if (!para) continue;
        std::size_t length = 0;
        for (const model::Run& run : para->runs) length += run.length();
        return {i, length};
    }
    return {0, 0};
}

}  // namespace

void on_select_all(Editor& editor, const quirel::SelectAll&, gui::Window&, EditorContext& cx) {
    if (!document_open(editor)) return;
    DocumentTab& tab = *editor.current();
    if (tab.caret) {
        if (const model::Story* story = model::find_story(view_document(editor)->layout, tab.caret->story)) {
            tab.caret->anchor = {0, 0};
            tab.caret->head = story_text_end(*story);
        }
        cx.notify();
        return;
    }
    // In a cell, its text; selecting the page's frames would leave the cell, and a Backspace after it
    // would delete them all.
    if (text::working_in_table(tab)) {
        text::select_cell_text(editor, cx);
        return;
    }
    std::optional<StepLayout> storage;
    const auto view = canvas_edit::editor_hit_view(editor, storage);
    if (!view || !view->layout->document) return;
    std::vector<model::Id> ids;
    for (const model::Item* item : ::canvas::page_items_topmost_first(
             *view->layout->document, tab.current_page, view->editing_template))
        ids.push_back(item->id);
    set_selection(editor, std::move(ids), cx);
}

void on_deselect(Editor& editor, const quirel::Deselect&, gui::Window&, EditorContext& cx) {
    if (!document_open(editor)) return;
    canvas_edit::end_text_editing(editor, cx);
    set_selection(editor, {}, cx);
}

void on_cut(Editor& editor, const quirel::Cut&, gui::Window& window, EditorContext& cx) {
    commands::copy_selection(editor, window, cx, true);
}

void on_copy(Editor& editor, const quirel::Copy&, gui::Window& window, EditorContext& cx) {
    commands::copy_selection(editor, window, cx, false);
}

void on_paste(Editor& editor, const quirel::Paste&, gui::Window& window, EditorContext& cx) {
    commands::paste_clipboard(editor, window, cx, false);
}

void on_paste_in_place(Editor& editor, const quirel::PasteInPlace&, gui::Window& window, EditorContext& cx) {
    commands::paste_clipboard(editor, window, cx, true);
}

}  // namespace quirel_app::editor
