#include "quirel_app/editor/history_stepping.hpp"

#include "doc/history.hpp"

namespace quirel_app::editor {

void step_history(Editor& editor, bool undo, gui::Window& window, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab || editor.gesture) return;
    doc::DocumentHistory& history = tab->history();
    const bool possible = undo ? history.current_step > 0 : history.current_step + 1 < history.steps.size();
    if (!possible) return;
    const doc::MonotonicTime now = cx.app().now();
    auto moved = undo ? doc::undo_step(history) : doc::redo_step(history);
    if (!moved) return;
    history.selection = std::move(moved->selection);
    doc::note_change(history, now);
    editor.pending_thread.reset();
    invalidate_step_cache(editor);
    canvas_refresh(editor, window, cx);
}

void set_edited_template(Editor& editor, std::optional<layout::model::Id> edited, gui::Window& window,
                         EditorContext& cx) {
    editor.marked_range.reset();
    DocumentTab* tab = editor.current();
    if (!tab) return;
    doc::DocumentHistory& history = tab->history();
    if (tab->caret) {
        tab->caret.reset();
        history.merge_time.reset();
        cx.notify();
    }
    history.edited_template = edited;
    history.selection.clear();
    ++history.selection_changes;
    tab->current_page = 0;
    if (!editor.services) return;
    canvas_refresh(editor, window, cx);
    if (editor.services->show_page) editor.services->show_page(editor, 0, true, window, cx);
}

}  // namespace quirel_app::editor
