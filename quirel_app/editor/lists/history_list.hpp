#pragma once

#include <cstddef>

#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::lists {

// The history row of step `step`: the document goes to the state after it, adding no step.
void on_history_step(std::size_t step, Editor& editor, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::lists
