#pragma once

#include <functional>

#include "gui/app.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/editor.hpp"

// What the editor window watches; each observer answers false, ending itself, once its editor is gone.
namespace quirel_app::editor::listeners {

using Observer = std::function<bool(gui::App&)>;

// The application menus rebuilt and installed, then the canvas redrawn (the language or the recent
// documents changed).
Observer menus_observer(gui::WeakEntity<Editor> editor);
// The desktop's appearance followed again, then the canvas redrawn.
std::function<bool(gui::Window&, gui::App&)> appearance_observer(gui::WeakEntity<Editor> editor);
// The editor redrawn, after the menus when asked.
Observer editor_observer(gui::WeakEntity<Editor> editor, bool rebuild_menus);

}  // namespace quirel_app::editor::listeners
