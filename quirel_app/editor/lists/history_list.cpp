#include "quirel_app/editor/lists/history_list.hpp"

#include "quirel_app/editor/history_stepping.hpp"

namespace quirel_app::editor::lists {

void on_history_step(std::size_t step, Editor& editor, gui::Window& window, EditorContext& cx) {
    step_history_to(editor, step, window, cx);
}

std::function<void(std::size_t, gui::Window&, gui::App&)> history_row_action(gui::WeakEntity<Editor> editor) {
    return [editor = std::move(editor)](std::size_t step, gui::Window& window, gui::App& app) {
        // A released editor: "entity released", dropped.
        (void)update_editor(editor, window, app, [&](Editor& e, gui::Window& w, EditorContext& cx) {
            on_history_step(step, e, w, cx);
        });
    };
}

}  // namespace quirel_app::editor::lists
