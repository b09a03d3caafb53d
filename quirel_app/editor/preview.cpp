#include "quirel_app/editor/preview.hpp"

namespace quirel_app::editor {

void show_preview_state(Editor& editor, doc_format::DocumentState state, gui::Window& window,
                        EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab) return;
    StepLayout layout = lay_out_step(tab->text_context, state, tab->history().edited_template,
                                     tab->history().selection_changes);
    editor.transient = Preview{std::move(state), std::move(layout)};
    canvas_refresh(editor, window, cx);
}

}  // namespace quirel_app::editor
