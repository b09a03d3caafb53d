#include "quirel_app/editor/sheet_controls/sheet_change.hpp"

#include <cmath>

#include "gui_kit/root.hpp"

namespace quirel_app::editor::sheet_controls {

double round_half_away(double value) {
    return std::trunc(value + std::copysign(0.49999999999999994, value));
}

void defer_on_editor(gui::WeakEntity<Editor> editor, gui::WindowId window, gui::App& app,
                     std::function<void(Editor&, gui::Window&, EditorContext&)> body) {
    app.defer([editor = std::move(editor), window, body = std::move(body)](gui::App& later) {
        gui::Window* w = later.window(window);
        if (!w) return;
        (void)update_editor(editor, *w, later, body);
    });
}

Click close_sheet_then(gui::WeakEntity<Editor> editor,
                       std::function<void(Editor&, gui::Window&, EditorContext&)> body) {
    return [editor = std::move(editor), body = std::move(body)](gui::Window& window, gui::App& app) {
        gui_kit::close_top_dialog(window, app);
        defer_on_editor(editor, window.id(), app, body);
    };
}

}  // namespace quirel_app::editor::sheet_controls
