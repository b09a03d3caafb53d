#pragma once

#include <functional>

#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor {

// Work that waited for the user and comes back to the editor: it runs at most once and is dropped
// unrun on cancel or failure.
using EditorContinuation = std::function<void(Editor&, gui::Window&, EditorContext&)>;

}  // namespace quirel_app::editor
