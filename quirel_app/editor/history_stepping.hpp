#pragma once

#include <cstddef>
#include <optional>

#include "layout/model/ids.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor {

// Undo (`undo` true) or Redo on the current tab; nothing at either end of the history or during a gesture.
void step_history(Editor& editor, bool undo, gui::Window& window, EditorContext& cx);
// Undoes or redoes until step `target` is current (the last step when it is past the end); nothing when
// no step moves. Template editing ends when the template is gone from the step reached.
void step_history_to(Editor& editor, std::size_t target, gui::Window& window, EditorContext& cx);

// Shows a page template for editing, or the pages again with none.
void set_edited_template(Editor& editor, std::optional<layout::model::Id> edited, gui::Window& window,
                         EditorContext& cx);

}  // namespace quirel_app::editor
