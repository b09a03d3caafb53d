#include "quirel_app/editor/pointer/pointer_drag.hpp"

#include "canvas/viewport.hpp"
#include "quirel_app/editor/canvas/canvas_hit.hpp"
#include "quirel_app/editor/canvas/release.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/pointer/canvas_view.hpp"
#include "quirel_app/editor/pointer/canvas_zoom.hpp"
#include "quirel_app/editor/pointer/gesture_updates.hpp"
#include "quirel_app/editor/view_page.hpp"
#include "shell/settings_store.hpp"

namespace quirel_app::editor::pointer {

namespace {

// The pointer against the canvas bounds of the last layout: inside from the left and top edges up to,
// not including, the right and bottom ones. Without bounds the point is kept and the flag cleared.
// Returns the pointer in canvas coordinates.
geometry::Point note_pointer(Editor& editor, gui::Point position, gui::App& app) {
    const canvas::view::TileCanvas& canvas = editor.canvas.read(app);
    const std::optional<gui::Bounds> bounds = canvas.bounds_cell ? canvas.bounds_cell->bounds : std::nullopt;
    const gui::Point origin = bounds ? bounds->origin : gui::Point{};
    const geometry::Point at =
        canvas::screen_to_doc(canvas.viewport, position.x - origin.x, position.y - origin.y);
    editor.pointer_over_canvas = bounds && bounds->contains(position);
    if (bounds) editor.last_pointer = at;
    return at;
}

}  // namespace

void canvas_pointer_move(Editor& editor, const gui::MouseMoveEvent& event, gui::Window& window,
                         EditorContext& cx) {
    if (editor.current() == nullptr) return;
    editor.zoom = canvas_view_zoom(editor, cx.app());
    editor.snap_active = shell::current_settings(cx.app()).snap && !event.modifiers.control;
    const bool left_held = event.pressed_button == gui::MouseButton::Left;

    if (editor.gesture_anchor.value != 0) {
        if (!left_held) {
            editor.gesture_anchor.value = 0;
            return;
        }
        const auto [last_x, last_y] = editor.gesture_anchor.point;
        editor.gesture_anchor.point = {event.position.x, event.position.y};
        pan_canvas(editor, cx.app(), event.position.x - last_x, event.position.y - last_y);
        if (follow_view_page(editor, cx.app())) cx.notify();
        return;
    }

    const geometry::Point at = note_pointer(editor, event.position, cx.app());
    if (!editor.gesture) {
        if (editor.pointer_over_canvas) cx.notify();
        return;
    }
    if (!left_held) {
        canvas_edit::canvas_release(editor, window, cx);
        return;
    }
    update_gesture(editor, at, event.modifiers.shift, canvas_edit::hit_tolerance(editor.zoom), window, cx);
}

void canvas_pointer_up(Editor& editor, const gui::MouseUpEvent&, gui::Window& window, EditorContext& cx) {
    canvas_edit::canvas_release(editor, window, cx);
}

}  // namespace quirel_app::editor::pointer
