#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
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
    if (editor.current()) close_document_tab(editor, *editor.current_tab, window, cx);
}

}  // namespace quirel_app::editor
