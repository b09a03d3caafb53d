#pragma once

#include <filesystem>
#include <vector>

#include "gui/window.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::listeners {

// Files dropped on the editor window, each in turn: page documents and IDML open, library items
// and other files are placed; a kind that cannot be used says so.
void on_files_dropped(Editor& editor, const std::vector<std::filesystem::path>& paths, gui::Window& window,
                      EditorContext& cx);

}  // namespace quirel_app::editor::listeners
