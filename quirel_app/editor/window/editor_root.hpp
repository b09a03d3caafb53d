#pragma once

#include "gui/element.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor {

// The root element of an editor window, built every frame from the editor: title bar, the
// current document's workspace or the start screen, the help panel, the tour and the toasts.
gui::AnyElement editor_root_render(Editor& editor, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor
