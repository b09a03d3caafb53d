#include "quirel_app/editor/window/editor_root.hpp"

#include "gui/div.hpp"

namespace quirel_app::editor {

gui::AnyElement Editor::render(gui::Window& window, EditorContext& cx) { return editor_root_render(*this, window, cx); }

// Stand-in until the window root is built: an empty column filling the window.
gui::AnyElement editor_root_render(Editor&, gui::Window&, EditorContext&) {
    return gui::div().flex().flex_col().size_full().into_element();
}

}  // namespace quirel_app::editor
