#pragma once

#include "quirel_app/editor/actions/catalogue.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "shell/shell_actions.hpp"

namespace quirel_app::editor {

// One handler a command: the editor, the action (data-less, ignored), the window and the context.
#define FOLVANE_EDITOR_HANDLER(type, handler) \
    void handler(Editor& editor, const quirel::type& action, gui::Window& window, EditorContext& cx);
FOLVANE_EDITOR_ACTIONS(FOLVANE_EDITOR_HANDLER)
#undef FOLVANE_EDITOR_HANDLER

// Closes the document in view, asking first when it has unsaved changes.
void on_close_document(Editor& editor, const shell::CloseDocument& action, gui::Window& window,
                       EditorContext& cx);

}  // namespace quirel_app::editor
