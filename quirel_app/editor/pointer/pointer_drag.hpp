#pragma once

#include "gui/events.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

// The window's pointer listeners of the page canvas between a press and its release: where the pointer
// is, the hand tool's pan, and the running gesture's preview, never a history step.
namespace quirel_app::editor::pointer {

// Every pointer move while the editor shows a document. Ctrl held turns snapping off.
void canvas_pointer_move(Editor& editor, const gui::MouseMoveEvent& event, gui::Window& window,
                         EditorContext& cx);

// The release of the left or middle button: the gesture commits.
void canvas_pointer_up(Editor& editor, const gui::MouseUpEvent& event, gui::Window& window,
                       EditorContext& cx);

}  // namespace quirel_app::editor::pointer
