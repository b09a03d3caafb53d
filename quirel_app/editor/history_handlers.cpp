#include "quirel_app/editor/handlers.hpp"
#include "quirel_app/editor/history_stepping.hpp"
#include "quirel_app/editor/tabs.hpp"

namespace quirel_app::editor {

void on_undo(Editor& editor, const quirel::Undo&, gui::Window& window, EditorContext& cx) {
    step_history(editor, true, window, cx);
}

void on_redo(Editor& editor, const quirel::Redo&, gui::Window& window, EditorContext& cx) {
    step_history(editor, false, window, cx);
}

void on_close_document(Editor& editor, const shell::CloseDocument&, gui::Window& window, EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    if (!tab) return;
    if (needs_no_question(*tab)) {
        remove_tab(editor, *editor.current_tab, window, cx);
        return;
    }
    const std::uint32_t serial = tab->serial();
    confirm_close_document(editor, serial, window, cx, [serial](Editor& e, gui::Window& w, EditorContext& c) {
        if (auto index = tab_with_serial(e, serial)) remove_tab(e, *index, w, c);
    });
}

}  // namespace quirel_app::editor
