#pragma once

#include "gui/div.hpp"
#include "gui/events.hpp"
#include "quirel_app/editor/listeners/element_listeners.hpp"

namespace quirel_app::editor::listeners {

// The canvas host's handlers: the left and middle buttons, keys, the wheel and the pinch.
struct CanvasHandlers {
    ElementHandler<Editor, gui::MouseDownEvent> left_down;
    ElementHandler<Editor, gui::MouseDownEvent> middle_down;
    ElementHandler<Editor, gui::KeyDownEvent> key_down;
    ElementHandler<Editor, gui::KeyUpEvent> key_up;
    ElementHandler<Editor, gui::ScrollWheelEvent> scroll;
    ElementHandler<Editor, gui::PinchEvent> pinch;
};

// The canvas element with its listeners, each in the bubble phase: a button's only for a press of
// that button over the canvas, the wheel's and the pinch's only over it.
gui::Div canvas_host_listeners(gui::Div canvas, const gui::WeakEntity<Editor>& editor,
                               const CanvasHandlers& handlers);

// Releasing space ends space panning; other keys change nothing.
void on_canvas_key_up(Editor& editor, const gui::KeyUpEvent& event, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::listeners
