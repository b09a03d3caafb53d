#include "quirel_app/editor/saving/autosave.hpp"

#include <algorithm>

#include "doc/package_writer.hpp"
#include "quirel_app/editor/saving/job_bodies.hpp"
#include "quirel_app/editor/saving/thumbnails.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "quirel_app/editor/text/cell_typing.hpp"

namespace quirel_app::editor {

bool has_unsaved_work(const Editor& editor) {
    return std::any_of(editor.tabs.begin(), editor.tabs.end(),
                       [](const DocumentTab& tab) { return !needs_no_question(tab); });
}

void tick_editor(Editor& editor, EditorContext& cx) {
    const doc::MonotonicTime now = cx.app().now();
    // The caret blinks in a story and in the table cell being typed in alike.
    if (const DocumentTab* tab = editor.current(); tab && (tab->caret || text::typing_in_cell(*tab))) {
        editor.caret_shown = !editor.caret_shown;
        cx.notify();
    }
    for (DocumentTab& tab : editor.tabs) {
        auto& merge = tab.history().merge_time;
        if (merge && now >= *merge && now - *merge >= doc::merge_window) merge.reset();
    }
    // Nothing is rendered or written while a pointer gesture runs.
    if (editor.gesture) return;
    start_thumbnail_render(editor, cx);
    for (std::size_t i = 0; i < editor.tabs.size(); ++i)
        if (doc::journal_write_due(editor.tabs[i].session, now)) autosave_tab(editor, i, now, cx);
}

bool autosave_tab(Editor& editor, std::size_t index, doc::MonotonicTime now, EditorContext& cx) {
    DocumentTab& tab = editor.tabs[index];
    auto write = doc::begin_background_journal(tab.session, now);
    if (!write) return false;
    tasks::AutosaveNote note{
        tab.serial(), tab.session.display_name, tab.session.file_path,
        static_cast<std::int64_t>(std::min<std::uint64_t>(doc::seconds_now(), INT64_MAX))};
    auto job = cx.app().background_spawn(
        [write = std::move(*write)]() mutable { return write_journal_job(std::move(write)); });
    tasks::autosave_task<Editor, JournalOutcome>(cx.app(), cx.weak_entity(), std::move(job), std::move(note),
                                                 finish_autosave);
    return true;
}

void finish_autosave(Editor& editor, JournalOutcome outcome, tasks::AutosaveNote note, EditorContext& cx) {
    const auto index = tab_with_serial(editor, note.session_id);
    if (!index) return;
    doc::finish_background_journal(
        editor.tabs[*index].session, std::move(outcome.write), outcome.result,
        doc::RecoveryInfo{std::move(note.name), std::move(note.path), note.saved_at});
    cx.notify();
}

void start_editor_tick(gui::App& app, gui::WeakEntity<Editor> editor) {
    tasks::editor_tick_task<Editor>(app, std::move(editor), tick_editor);
}

}  // namespace quirel_app::editor
