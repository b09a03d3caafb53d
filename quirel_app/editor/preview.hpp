#pragma once

#include "doc_format/document_state.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor {

// Shows a state on the canvas instead of the current step, without committing; without a current tab
// the state is dropped.
void show_preview_state(Editor& editor, doc_format::DocumentState state, gui::Window& window,
                        EditorContext& cx);

}  // namespace quirel_app::editor
