#pragma once

#include "gui/element_id.hpp"
#include "gui/focus.hpp"
#include "gui/window.hpp"

namespace ui {

// The Tab stop kept in the window's element state under `id` on the current id path: the same
// id finds the same handle every frame, so focus stays on its element across renders.
gui::FocusHandle keyed_focus_handle(const gui::ElementId& id, gui::Window& window, gui::App& app);

}  // namespace ui
