#pragma once

#include <filesystem>

#include "gui/window.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::commands {

// The chosen picture as an inline object at the caret, at most 160 pt wide; nothing is selected after.
void place_picture_in_text(Editor& editor, const std::filesystem::path& path, gui::Window& window,
                           EditorContext& cx);

}  // namespace quirel_app::editor::commands
