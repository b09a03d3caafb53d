#pragma once

#include <cstddef>
#include <functional>

#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::lists {

// The history row of step `step`: the document goes to the state after it, adding no step.
void on_history_step(std::size_t step, Editor& editor, gui::Window& window, EditorContext& cx);
// The history row's action (`widgets::RowAction`), given the row's step, through the editor's weak handle.
std::function<void(std::size_t, gui::Window&, gui::App&)> history_row_action(gui::WeakEntity<Editor> editor);

}  // namespace quirel_app::editor::lists
