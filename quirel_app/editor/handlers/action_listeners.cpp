#include "quirel_app/editor/handlers/action_listeners.hpp"

#include "gui_kit/actions.hpp"
#include "shell/shell_actions.hpp"

namespace quirel_app::editor {

void apply_field_typing(const gui::WeakEntity<Editor>& editor, gui::Window& window, gui::App& app) {
    const auto strong = editor.upgrade();
    if (!strong) return;
    const Editor& e = strong->read(app);
    if (!e.current() || e.canvas_focus.contains_focused(window)) return;
    // Outside the editor's update: the field's change is an edit of its own.
    (void)window.dispatch_action(gui_kit::Apply{}, app);
}

gui::Div register_editor_actions(gui::Div root, EditorContext& cx) {
    return register_editor_actions<gui::Div>(std::move(root), cx);
}

gui::Div apply_field_typing_before_quit(gui::Div root, gui::WeakEntity<Editor> editor) {
    return std::move(root).on_action<shell::Quit>(
        [editor = std::move(editor)](const shell::Quit&, gui::Window& window, gui::App& app) {
            apply_field_typing(editor, window, app);
            window.propagate_action();
        });
}

}  // namespace quirel_app::editor
