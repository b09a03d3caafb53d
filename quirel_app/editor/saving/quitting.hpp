#pragma once

#include <functional>

#include "doc/autosave.hpp"
#include "quirel_app/editor/editor.hpp"

// Closing an editor window and quitting: both ask about each unsaved document in tab order first.
namespace quirel_app::editor {

// Yes when every tab counts as saved; otherwise starts asking and closes the window after the last
// answer. A walk already asking starts no second one.
bool ask_before_window_close(Editor& editor, gui::Window& window, EditorContext& cx);

// The last step of a window's close once every unsaved document is answered: the window closes after
// the running update.
void close_window_when_done(Editor& editor, gui::Window& window, EditorContext& cx);

// The window's should-close callback: yes unasked only when the editor is gone; an editor that is being
// updated answers no and the request is made again once that update has ended.
std::function<bool(gui::Window&, gui::App&)> editor_window_should_close(gui::WeakEntity<Editor> editor);

// Asks about the unsaved documents, then keeps unsaved work for recovery and quits. A second request
// while the walk asks does nothing.
void confirm_quit(Editor& editor, gui::Window& window, EditorContext& cx);

// Journals every open document of the editor in tab order; none needing it, the session folder goes.
doc::AutosaveOutcome keep_unsaved_work(Editor& editor, doc::MonotonicTime now);

// The quit's step of the editor (AI Connect's is `shell::ai::quit_turn_off_ai_connect`): journals every
// open document of the active editor, or removes the session folder when nothing needs keeping. It
// returns once the work is written, after any background write of the same journal, so the process
// never ends in the middle of one.
void quit_keep_unsaved_work(gui::App& app);

// Keeps the unsaved work, then lets the quit through.
void keep_unsaved_work_and_quit(gui::App& app);

// Every editor window the application runs, so the quit guard can see all of their tabs.
struct OpenEditors {
    std::vector<gui::WeakEntity<Editor>> editors;
};
void register_editor(gui::App& app, gui::WeakEntity<Editor> editor);

// Whether any tab of any editor window has work neither saved nor declined, read at the moment asked.
// An editor that cannot be read now counts as unsaved.
bool has_unsaved_work(gui::App& app);

// The editor window's own callbacks: registered for the quit guard, its close request asking first,
// and its tick started.
void install_editor_callbacks(gui::App& app, gui::Window& window, gui::WeakEntity<Editor> editor);

}  // namespace quirel_app::editor
