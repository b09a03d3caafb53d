#pragma once

#include "gui/app.hpp"
#include "gui/window.hpp"

// The editor entity by name alone, for headers that only pass it on by reference: most of the program
// reaches such a header, and editor.hpp changes with every new piece of the editor's state.
namespace quirel_app::editor {

struct Editor;
using EditorContext = gui::Context<Editor>;

}  // namespace quirel_app::editor
