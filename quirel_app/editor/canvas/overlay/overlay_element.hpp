#pragma once

#include <functional>
#include <vector>

#include "canvas/overlay.hpp"
#include "canvas/viewport.hpp"
#include "geometry/rect.hpp"
#include "gui/app.hpp"
#include "gui/events.hpp"
#include "gui/focus.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::canvas_edit {

// The editor's pointer steps that the window-wide listeners hand their events to.
struct CanvasPointerHandlers {
    std::function<void(Editor&, const gui::MouseUpEvent&, gui::Window&, EditorContext&)> up;
    std::function<void(Editor&, const gui::MouseMoveEvent&, gui::Window&, EditorContext&)> move;
};

// The editor's own: the pointer-up step that commits the gesture and the pointer-move step of its drags.
CanvasPointerHandlers canvas_pointer_handlers();

// A left or middle release in the bubble phase goes to `up`; the others, and a released editor, do nothing.
void on_window_pointer_release(const gui::WeakEntity<Editor>& editor, const CanvasPointerHandlers& handlers,
                               const gui::MouseEvent& event, gui::DispatchPhase phase, gui::Window& window,
                               gui::App& app);
// A move in the bubble phase goes to `move`.
void on_window_pointer_move(const gui::WeakEntity<Editor>& editor, const CanvasPointerHandlers& handlers,
                            const gui::MouseEvent& event, gui::DispatchPhase phase, gui::Window& window,
                            gui::App& app);

// What the page paper paints: the pages of the current layout and the view they are seen through.
struct PagePaper {
    std::vector<geometry::Rect> pages;
    canvas::ViewState view;
};
// The paper of the pages in or near an element at `bounds`.
PagePaper page_paper(Editor& editor, gui::App& app, gui::Bounds bounds);
// White pages under the tiles, in the element at `bounds`.
void paint_page_paper(const PagePaper& paper, gui::Bounds bounds, gui::Window& window);

// What the overlay element keeps for one frame.
struct OverlayElement {
    canvas::CanvasOverlay overlay;
    gui::FocusHandle canvas_focus;
    gui::WeakEntity<Editor> editor;
    bool text_input = false;    // the session has a caret
    bool show_overlay = false;  // the session's view was fitted
    CanvasPointerHandlers handlers;
};
OverlayElement overlay_element(Editor& editor, const gui::WeakEntity<Editor>& handle, gui::App& app,
                               CanvasPointerHandlers handlers);
// Takes text input while the canvas has the focus, keeps a drag going outside the canvas, and paints the
// overlay once the view was fitted.
void paint_overlay_element(const OverlayElement& element, gui::Bounds bounds,
                           const canvas::Viewport& viewport, gui::Window& window, gui::App& app);

}  // namespace quirel_app::editor::canvas_edit
