#pragma once

#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::canvas_edit {

// Ends the gesture in progress: its preview becomes one labelled step, a selection rectangle selects, a
// create gesture adds a frame or shape, a guide is added, or nothing is committed. The editor is left with
// neither gesture nor preview.
void canvas_release(Editor& editor, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::canvas_edit
