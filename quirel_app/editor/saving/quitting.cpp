#include "quirel_app/editor/saving/quitting.hpp"

#include <algorithm>
#include <memory>
#include <span>

#include "doc/autosave.hpp"
#include "quirel_app/editor/saving/autosave.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "shell/app_host.hpp"

namespace quirel_app::editor {
namespace {

bool every_tab_saved(const Editor& editor) {
    return std::all_of(editor.tabs.begin(), editor.tabs.end(),
                       [](const DocumentTab& tab) { return needs_no_question(tab); });
}

// Starts the walk unless one is asking; `then` runs after the last answer, and a cancel drops it.
bool start_unsaved_walk(Editor& editor, gui::Window& window, EditorContext& cx, EditorContinuation then) {
    if (!editor.unsaved_walk.expired()) return false;
    auto token = std::make_shared<int>(0);
    editor.unsaved_walk = token;
    confirm_unsaved_documents(editor, {}, window, cx,
                              [token, then = std::move(then)](Editor& e, gui::Window& w, EditorContext& c) {
                                  e.unsaved_walk.reset();
                                  then(e, w, c);
                              });
    return true;
}

}  // namespace

bool ask_before_window_close(Editor& editor, gui::Window& window, EditorContext& cx) {
    if (every_tab_saved(editor)) return true;
    start_unsaved_walk(editor, window, cx, close_window_when_done);
    return false;
}

void close_window_when_done(Editor&, gui::Window& window, EditorContext& cx) {
    // After this update ends: closing now would ask the editor while it is lent out.
    cx.app().defer([id = window.id()](gui::App& app) { app.close_window(id); });
}

std::function<bool(gui::Window&, gui::App&)> editor_window_should_close(gui::WeakEntity<Editor> editor) {
    return [editor = std::move(editor)](gui::Window& window, gui::App& app) {
        auto strong = editor.upgrade();
        if (!strong) return true;
        if (app.is_being_updated(strong->id())) {
            app.defer([id = window.id()](gui::App& a) {
                if (gui::Window* w = a.window(id)) (void)w->request_close(a);
            });
            return false;
        }
        return strong->update(
            app, [&](Editor& e, EditorContext& cx) { return ask_before_window_close(e, window, cx); });
    };
}

doc::AutosaveOutcome keep_unsaved_work(Editor& editor, doc::MonotonicTime now) {
    // The journal writer works on a run of sessions: lend them out of the tabs for the call.
    std::vector<doc::DocumentSession> sessions;
    sessions.reserve(editor.tabs.size());
    for (DocumentTab& tab : editor.tabs) sessions.push_back(std::move(tab.session));
    const auto outcome = doc::keep_unsaved_work(std::span(sessions), now);
    for (std::size_t i = 0; i < sessions.size(); ++i) editor.tabs[i].session = std::move(sessions[i]);
    return outcome;
}

void quit_keep_unsaved_work(gui::App& app) {
    // A failure is logged by the journal writer; the quit goes on.
    if (auto active = active_editor(app)) {
        active->update(app, [&](Editor& e, EditorContext&) { (void)keep_unsaved_work(e, app.now()); });
    } else {
        (void)doc::keep_unsaved_work(std::nullopt, app.now());
    }
}

void keep_unsaved_work_and_quit(gui::App& app) {
    quit_keep_unsaved_work(app);
    shell::allow_quit_and_quit(app);
}

void confirm_quit(Editor& editor, gui::Window& window, EditorContext& cx) {
    start_unsaved_walk(editor, window, cx, [](Editor&, gui::Window&, EditorContext& c) {
        c.app().defer([](gui::App& app) { keep_unsaved_work_and_quit(app); });
    });
}

void register_editor(gui::App& app, gui::WeakEntity<Editor> editor) {
    if (!app.has_global<OpenEditors>()) app.set_global(OpenEditors{});
    auto& editors = app.global<OpenEditors>().editors;
    std::erase_if(editors, [&](const gui::WeakEntity<Editor>& e) { return !e.upgrade(); });
    editors.push_back(std::move(editor));
}

bool has_unsaved_work(gui::App& app) {
    if (!app.has_global<OpenEditors>()) return false;
    for (const auto& weak : app.global<OpenEditors>().editors) {
        auto editor = weak.upgrade();
        if (!editor) continue;
        if (app.is_being_updated(editor->id())) return true;
        if (has_unsaved_work(editor->read(app))) return true;
    }
    return false;
}

void install_editor_callbacks(gui::App& app, gui::Window& window, gui::WeakEntity<Editor> editor) {
    register_editor(app, editor);
    window.on_should_close(editor_window_should_close(editor));
    start_editor_tick(app, std::move(editor));
}

}  // namespace quirel_app::editor
