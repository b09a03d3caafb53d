#include "quirel_app/editor/canvas/overlay/overlay_element.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "canvas/overlay_painter.hpp"
#include "quirel_app/editor/canvas/overlay/overlay_model.hpp"
#include "quirel_app/editor/canvas/overlay/placements_near.hpp"
#include "quirel_app/editor/pointer/pointer_drag.hpp"
#include "quirel_app/editor/text/cell_typing.hpp"
#include "quirel_app/editor/text/text_input.hpp"

namespace quirel_app::editor::canvas_edit {

CanvasPointerHandlers canvas_pointer_handlers() {
    return {pointer::canvas_pointer_up, pointer::canvas_pointer_move};
}

void on_window_pointer_release(const gui::WeakEntity<Editor>& editor, const CanvasPointerHandlers& handlers,
                               const gui::MouseEvent& event, gui::DispatchPhase phase, gui::Window& window,
                               gui::App& app) {
    const auto* up = std::get_if<gui::MouseUpEvent>(&event);
    if (phase != gui::DispatchPhase::Bubble || !up || !handlers.up) return;
    if (up->button != gui::MouseButton::Left && up->button != gui::MouseButton::Middle) return;
    (void)update_editor(editor, window, app,
                        [&](Editor& e, gui::Window& w, EditorContext& cx) { handlers.up(e, *up, w, cx); });
}

void on_window_pointer_move(const gui::WeakEntity<Editor>& editor, const CanvasPointerHandlers& handlers,
                            const gui::MouseEvent& event, gui::DispatchPhase phase, gui::Window& window,
                            gui::App& app) {
    const auto* move = std::get_if<gui::MouseMoveEvent>(&event);
    if (phase != gui::DispatchPhase::Bubble || !move || !handlers.move) return;
    (void)update_editor(editor, window, app, [&](Editor& e, gui::Window& w, EditorContext& cx) {
        handlers.move(e, *move, w, cx);
    });
}

PagePaper page_paper(Editor& editor, gui::App& app, gui::Bounds bounds) {
    PagePaper paper;
    if (editor.canvas) paper.view = editor.canvas.read(app).viewport.state();
    DocumentTab* tab = editor.current();
    if (!tab) return paper;
    // Only the pages in or near the element: a long document has thousands, and this is every frame.
    canvas::Viewport viewport;
    viewport.pan_x = paper.view.pan_x;
    viewport.pan_y = paper.view.pan_y;
    viewport.zoom = paper.view.zoom;
    viewport.rotation = paper.view.rotation;
    viewport.view_width = bounds.size.width;
    viewport.view_height = bounds.size.height;
    const geometry::Rect seen = canvas::visible_doc_rect(viewport);
    const geometry::Rect near = seen.inflated(std::max(seen.width(), seen.height()));
    const StepLayout& layout = editor.transient ? editor.transient->layout : current_layout(*tab);
    for_placements_near(layout.placements, near, [&](const layout::scene::PagePlacement& p) {
        const geometry::Rect page{p.x, p.y, p.x + p.width, p.y + p.height};
        if (page.intersects(near)) paper.pages.push_back(page);
    });
    return paper;
}

void paint_page_paper(const PagePaper& paper, gui::Bounds bounds, gui::Window& window) {
    canvas::Viewport viewport;
    viewport.pan_x = paper.view.pan_x;
    viewport.pan_y = paper.view.pan_y;
    viewport.zoom = paper.view.zoom;
    viewport.rotation = paper.view.rotation;
    for (const geometry::Rect& page : paper.pages) {
        const geometry::Point a = canvas::doc_to_screen(viewport, page.x0, page.y0);
        const geometry::Point b = canvas::doc_to_screen(viewport, page.x1, page.y1);
        if (std::fmax(a.x, b.x) < 0 || std::fmin(a.x, b.x) > bounds.size.width || std::fmax(a.y, b.y) < 0 ||
            std::fmin(a.y, b.y) > bounds.size.height)
            continue;
        gui::Quad quad;
        quad.bounds = {{bounds.origin.x + static_cast<float>(a.x), bounds.origin.y + static_cast<float>(a.y)},
                       {static_cast<float>(b.x - a.x), static_cast<float>(b.y - a.y)}};
        quad.background = gui::Rgba{1, 1, 1, 1};
        window.paint_quad(quad);
    }
}

OverlayElement overlay_element(Editor& editor, const gui::WeakEntity<Editor>& handle, gui::App& app,
                               CanvasPointerHandlers handlers) {
    OverlayElement element;
    element.overlay = build_canvas_overlay(editor, app);
    element.canvas_focus = editor.canvas_focus;
    element.editor = handle;
    if (const DocumentTab* tab = editor.current()) {
        element.text_input = tab->caret.has_value() || text::typing_in_cell(*tab);
        element.show_overlay = tab->view_fitted;
    }
    element.handlers = std::move(handlers);
    return element;
}

void paint_overlay_element(const OverlayElement& element, gui::Bounds bounds,
                           const canvas::Viewport& viewport, gui::Window& window, gui::App& app) {
    if (element.text_input && element.canvas_focus.is_focused(window)) {
        if (auto editor = element.editor.upgrade()) text::handle_canvas_input(*editor, window, app);
    }
    window.on_mouse_event([editor = element.editor, handlers = element.handlers](
                              const gui::MouseEvent& event, gui::DispatchPhase phase, gui::Window& w,
                              gui::App& a) { on_window_pointer_move(editor, handlers, event, phase, w, a); });
    window.on_mouse_event(
        [editor = element.editor, handlers = element.handlers](
            const gui::MouseEvent& event, gui::DispatchPhase phase, gui::Window& w, gui::App& a) {
            on_window_pointer_release(editor, handlers, event, phase, w, a);
        });
    // The context menu asks at every frame it is open what lies under the press that opened it.
    window.on_mouse_event([editor = element.editor, bounds](const gui::MouseEvent& event,
                                                            gui::DispatchPhase phase, gui::Window& w,
                                                            gui::App& a) {
        const auto* down = std::get_if<gui::MouseDownEvent>(&event);
        if (phase != gui::DispatchPhase::Capture || !down || down->button != gui::MouseButton::Right) return;
        if (!bounds.contains(down->position)) return;
        (void)update_editor(
            editor, w, a, [&](Editor& e, gui::Window&, EditorContext&) { e.context_click = down->position; });
    });
    if (element.show_overlay)
        canvas::paint_canvas_overlay(element.overlay, bounds.origin.x, bounds.origin.y, viewport, window,
                                     app);
}

}  // namespace quirel_app::editor::canvas_edit
