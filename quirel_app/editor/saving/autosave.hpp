#pragma once

#include <expected>

#include "doc/autosave.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/tasks/tick_tasks.hpp"

// The editor's periodic tick: the caret's blink, the end of typing merges, and when each open document
// is written to its autosave journal. Only the journal's file writing runs off the main thread.
namespace quirel_app::editor {

// What a background journal write hands back: the write, with its folder, and its result.
struct JournalOutcome {
    doc::BackgroundJournalWrite write;
    std::expected<void, doc::ProjectFileError> result;
};

void tick_editor(Editor& editor, EditorContext& cx);

// Starts the background journal write of one tab when one can be had; false when none started.
bool autosave_tab(Editor& editor, std::size_t index, doc::MonotonicTime now, EditorContext& cx);

// Back on the main thread: records the outcome on the tab, when it is still open. A failure is logged,
// never shown.
void finish_autosave(Editor& editor, JournalOutcome outcome, tasks::AutosaveNote note, EditorContext& cx);

// Whether any tab has work that is neither saved nor declined.
bool has_unsaved_work(const Editor& editor);

// Starts the editor's tick loop.
void start_editor_tick(gui::App& app, gui::WeakEntity<Editor> editor);

}  // namespace quirel_app::editor
