#pragma once

#include <optional>
#include <string_view>

#include "gui/key_bindings.hpp"

namespace quirel_app::editor {

// A binding of the program's own keystroke and context texts, each with a predicate of its own;
// a text that does not parse is a fault of the built-in tables and stops the program.
gui::KeyBinding bind_built_in(std::string_view keystrokes, gui::BoxedAction action,
                              std::optional<std::string_view> context);

// "escape" to quirel::CancelTool in the context; without one it holds everywhere.
gui::KeyBinding bind_cancel_tool(std::optional<std::string_view> context);
// "cmd-shift-z" to quirel::Redo in QuirelEditor.
gui::KeyBinding bind_redo();
// The keystroke to quirel::Delete in QuirelCanvas.
gui::KeyBinding bind_delete(std::string_view keystrokes);
// The keystroke to quirel::ZoomIn in QuirelEditor.
gui::KeyBinding bind_zoom_in(std::string_view keystrokes);

}  // namespace quirel_app::editor
