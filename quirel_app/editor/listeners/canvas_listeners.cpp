#include "quirel_app/editor/listeners/canvas_listeners.hpp"

#include <utility>

namespace quirel_app::editor::listeners {

gui::Div canvas_host_listeners(gui::Div canvas, const gui::WeakEntity<Editor>& editor,
                               const CanvasHandlers& handlers) {
    return std::move(canvas)
        .on_mouse_down(gui::MouseButton::Left,
                       editor_element_listener<gui::MouseDownEvent>(editor, handlers.left_down))
        .on_mouse_down(gui::MouseButton::Middle,
                       editor_element_listener<gui::MouseDownEvent>(editor, handlers.middle_down))
        .on_key_down(editor_element_listener<gui::KeyDownEvent>(editor, handlers.key_down))
        .on_key_up(editor_element_listener<gui::KeyUpEvent>(editor, handlers.key_up))
        .on_scroll_wheel(editor_element_listener<gui::ScrollWheelEvent>(editor, handlers.scroll))
        .on_pinch(editor_element_listener<gui::PinchEvent>(editor, handlers.pinch));
}

void on_canvas_key_up(Editor& editor, const gui::KeyUpEvent& event, gui::Window&, EditorContext& cx) {
    if (event.key != "space" || !editor.space_panning) return;
    editor.space_panning = false;
    cx.notify();
}

}  // namespace quirel_app::editor::listeners
