#pragma once

#include <filesystem>
#include <vector>

#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor {

// The Open panel's paths, in order: a document extension opens, anything else shows why it was refused
// and the next path still opens.
void open_chosen_files(Editor& editor, const std::vector<std::filesystem::path>& paths, gui::Window& window,
                       EditorContext& cx);

// The start screen's documents, each opened in order.
void open_paths_in_editor(Editor& editor, const std::vector<std::filesystem::path>& paths,
                          gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor
