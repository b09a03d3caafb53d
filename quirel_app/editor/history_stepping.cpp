#include "quirel_app/editor/history_stepping.hpp"

#include <algorithm>
#include <utility>

#include "doc/history.hpp"
#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/editor_services.hpp"

namespace quirel_app::editor {

namespace {

// Puts the caret at a text edit that was undone or redone, in its story's text or its table cell's; the
// step cache's check that follows keeps it inside the story.
void put_caret_at_edit(Editor& editor, DocumentTab& tab, const doc::StepCaret& caret) {
    if (caret.cell) {
        tab.caret.reset();
        tab.cell_selection =
            CellSelection{.story = caret.story,
                          .block = caret.cell->block,
                          .row = caret.cell->row,
                          .column = caret.cell->column,
                          .text = caret.head,
                          .anchor = caret.anchor == caret.head ? std::nullopt : std::optional(caret.anchor)};
    } else {
        tab.cell_selection.reset();
        tab.caret = TextCaret{caret.frame, caret.story, caret.anchor, caret.head};
    }
    editor.marked_range.reset();
    editor.caret_shown = true;
    editor.reveal_caret = true;
}

// Whether the story's text can be edited where the view stands: on the pages, a story of the pages; while a
// template is edited, one of that template. A story found in neither list (in a frame anchored in text)
// goes with the text that holds it.
bool story_editable_in_view(const doc::DocumentHistory& history, layout::model::Id story_id) {
    const layout::model::Document& document = history.current_state().layout;
    const layout::model::Story* story = layout::model::find_story(document, story_id);
    if (!story || story->frames.empty()) return true;
    const auto place = layout::model::find_item_list(document, story->frames.front());
    if (!place) return true;
    if (!place->on_template()) return !history.edited_template;
    return history.edited_template && document.masters[place->index].id == *history.edited_template;
}

// Brings the tab in line with the step the cursor moved to, as Undo and Redo do.
void after_history_move(Editor& editor, DocumentTab& tab, doc::HistoryMove moved, doc::MonotonicTime now,
                        gui::Window& window, EditorContext& cx) {
    doc::DocumentHistory& history = tab.history();
    history.selection = std::move(moved.selection);
    doc::note_change(history, now);
    const auto& masters = history.current_state().layout.masters;
    if (history.edited_template &&
        std::ranges::find(masters, *history.edited_template, &layout::model::Master::id) == masters.end())
        history.edited_template.reset();
    if (moved.caret) {
        if (story_editable_in_view(history, moved.caret->story)) {
            put_caret_at_edit(editor, tab, *moved.caret);
        } else {
            tab.caret.reset();
            tab.cell_selection.reset();
            editor.marked_range.reset();
        }
    }
    editor.pending_thread.reset();
    const std::size_t page_in_view = tab.current_page;
    invalidate_step_cache(editor);
    canvas_refresh(editor, window, cx);
    // The step took away the page in view: the view would stand on empty pasteboard.
    if (tab.current_page != page_in_view && editor.services && editor.services->show_page)
        editor.services->show_page(editor, tab.current_page, false, window, cx);
}

}  // namespace

void step_history(Editor& editor, bool undo, gui::Window& window, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab || editor.gesture) return;
    doc::DocumentHistory& history = tab->history();
    const bool possible = undo ? history.current_step > 0 : history.current_step + 1 < history.steps.size();
    if (!possible) return;
    const doc::MonotonicTime now = cx.app().now();
    auto moved = undo ? doc::undo_step(history) : doc::redo_step(history);
    if (!moved) return;
    after_history_move(editor, *tab, std::move(*moved), now, window, cx);
}

void step_history_to(Editor& editor, std::size_t target, gui::Window& window, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab || editor.gesture) return;
    const doc::MonotonicTime now = cx.app().now();
    doc::DocumentHistory& history = tab->history();
    std::optional<doc::HistoryMove> last;
    // The caret goes to the last text edit walked over, though steps that changed no text came after it.
    std::optional<doc::StepCaret> caret;
    const auto walk = [&](auto step) {
        auto moved = step(history);
        if (!moved) return false;
        if (moved->caret) caret = moved->caret;
        last = std::move(moved);
        return true;
    };
    while (history.current_step > target && walk(doc::undo_step)) {
    }
    while (history.current_step < target && history.current_step + 1 < history.steps.size() &&
           walk(doc::redo_step)) {
    }
    if (!last) return;
    last->caret = caret;
    after_history_move(editor, *tab, std::move(*last), now, window, cx);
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
    const bool from_pages = edited && !history.edited_template;
    if (from_pages)
        tab->pages_view = DocumentTab::PagesView{
            tab->current_page,
            editor.canvas ? std::optional(editor.canvas.read(cx.app()).viewport) : std::nullopt};
    history.edited_template = edited;
    history.selection.clear();
    ++history.selection_changes;
    // Back on the pages: the page and view the user left.
    std::optional<DocumentTab::PagesView> back;
    if (!edited) back = std::exchange(tab->pages_view, std::nullopt);
    tab->current_page = back ? back->page : 0;
    if (!editor.services) return;
    canvas_refresh(editor, window, cx);
    if (back && back->viewport && editor.services->restore_canvas_view) {
        tab->saved_view = back->viewport;
        editor.services->restore_canvas_view(editor, window, cx);
        return;
    }
    if (editor.services->show_page) editor.services->show_page(editor, tab->current_page, true, window, cx);
}

}  // namespace quirel_app::editor
