#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "gui/div.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/listeners/element_listeners.hpp"

namespace quirel_app::editor::listeners {

// The editor root's answers to the shell's window and application actions: zoom and minimize the
// window, the appearance, the support mail, the About information.
gui::Div app_action_listeners(gui::Div root, gui::WeakEntity<Editor> editor);

using FilesDroppedHandler =
    std::function<void(Editor&, const std::vector<std::filesystem::path>&, gui::Window&, EditorContext&)>;
// Files dropped on the window from outside, handed over together.
gui::FileDropListener dropped_files_listener(gui::WeakEntity<Editor> editor, FilesDroppedHandler handler);

// Escape that nothing in a panel took gives the keys back to the document: the focused field drops
// its typing, showing its value again, and the canvas takes the focus, the text caret where it was.
gui::Div escape_to_canvas(gui::Div root, gui::WeakEntity<Editor> editor);

// The kit's context-menu key on a view: opens the focused element's context menu, and lets the
// action go on outwards when there is none.
gui::Div context_menu_listener(gui::Div view);

}  // namespace quirel_app::editor::listeners
