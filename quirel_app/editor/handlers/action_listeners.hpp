#pragma once

#include <functional>

#include "base/fatal.hpp"
#include "gui/app.hpp"
#include "gui/div.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"

namespace quirel_app::editor {

// A handle of its own for one listener, derived from the rendering editor's.
inline gui::WeakEntity<Editor> listener_handle(EditorContext& cx) {
    auto editor = cx.weak_entity().upgrade();
    if (!editor) base::fatal("an editor registers its listeners only while it renders");
    return editor->downgrade();
}

// A command run from a panel's field acts with the field's typing applied, as Enter applies it: once,
// as a step of its own, before the command. The canvas's keys have no field to end.
void apply_field_typing(const gui::WeakEntity<Editor>& editor, gui::Window& window, gui::App& app);

// Runs the handler on the editor in the bubble phase; a released editor does nothing.
template <typename A, void (*Handler)(Editor&, const A&, gui::Window&, EditorContext&)>
std::function<void(const A&, gui::Window&, gui::App&)> editor_listener(gui::WeakEntity<Editor> editor) {
    return [editor = std::move(editor)](const A& action, gui::Window& window, gui::App& app) {
        apply_field_typing(editor, window, app);
        (void)update_editor(editor, window, app,
                            [&](Editor& e, gui::Window& w, EditorContext& cx) { Handler(e, action, w, cx); });
    };
}

// Appends the 179 listeners to the editor window's root, the catalogue's in order and
// shell::CloseDocument last. `Root` is gui::Div; tests pass a recorder of the same shape.
template <typename Root>
Root register_editor_actions(Root root, EditorContext& cx) {
#define FOLVANE_EDITOR_LISTENER(type, handler)                                                      \
    .template on_action<quirel::type>(editor_listener<quirel::type, &handler>(listener_handle(cx)), \
                                      gui::DispatchPhase::Bubble)
    return std::move(root) FOLVANE_EDITOR_ACTIONS(FOLVANE_EDITOR_LISTENER)
        .template on_action<shell::CloseDocument>(
            editor_listener<shell::CloseDocument, &on_close_document>(listener_handle(cx)),
            gui::DispatchPhase::Bubble);
#undef FOLVANE_EDITOR_LISTENER
}

// The editor's root as it renders: the listeners on the finished element.
gui::Div register_editor_actions(gui::Div root, EditorContext& cx);

// A quit asked from a panel's field finds the field's typing applied when it asks about unsaved
// documents; the quit itself goes on to the application.
gui::Div apply_field_typing_before_quit(gui::Div root, gui::WeakEntity<Editor> editor);

}  // namespace quirel_app::editor
