#pragma once

#include <vector>

#include "gui/app.hpp"
#include "gui/window.hpp"
#include "gui_kit/menu.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::canvas_edit {

// The items of the canvas's context menu, built anew at each opening for the press that opened it: the
// corrections of a misspelled word there, then the editing commands. A released editor gives the commands
// only.
std::vector<gui_kit::MenuItem> canvas_context_menu(const gui::WeakEntity<Editor>& editor, gui::Window& window,
                                                   gui::App& app);

}  // namespace quirel_app::editor::canvas_edit
