#pragma once

#include "gui/element.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::window {

// The first time a tab is shown on a canvas that knows its size: fits its current page into the view,
// unless the tab brings a viewport of its own.
void fit_once(Editor& editor, gui::Window& window, EditorContext& cx);

// Stores the canvas's bounds; true when they are new or moved.
bool track_canvas_bounds(canvas::view::CanvasBounds& cell, gui::Bounds bounds);

// The canvas of the workspace ("canvas"): the tiles, the overlay, the guide's checklist and the context
// menu, with the canvas's input listeners, cursor and key context.
gui::AnyElement canvas_area(Editor& editor, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::window
