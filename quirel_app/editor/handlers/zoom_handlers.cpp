#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/pointer/canvas_view.hpp"

namespace quirel_app::editor {
namespace {

geometry::Point view_centre(const Editor& editor, gui::App& app) {
    if (!editor.canvas) return {};
    const canvas::Viewport& viewport = editor.canvas.read(app).viewport;
    return {viewport.view_width / 2, viewport.view_height / 2};
}

}  // namespace

void on_actual_size(Editor& editor, const quirel::ActualSize&, gui::Window&, EditorContext& cx) {
    pointer::zoom_canvas_to_actual_size(editor, cx.app(), view_centre(editor, cx.app()));
    cx.notify();
}

void on_zoom_in(Editor& editor, const quirel::ZoomIn&, gui::Window&, EditorContext& cx) {
    pointer::zoom_canvas_step(editor, cx.app(), 1, view_centre(editor, cx.app()));
    cx.notify();
}

void on_zoom_out(Editor& editor, const quirel::ZoomOut&, gui::Window&, EditorContext& cx) {
    pointer::zoom_canvas_step(editor, cx.app(), -1, view_centre(editor, cx.app()));
    cx.notify();
}

}  // namespace quirel_app::editor
