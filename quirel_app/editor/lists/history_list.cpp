#include "quirel_app/editor/lists/history_list.hpp"

#include "quirel_app/editor/history_stepping.hpp"

namespace quirel_app::editor::lists {

void on_history_step(std::size_t step, Editor& editor, gui::Window& window, EditorContext& cx) {
    step_history_to(editor, step, window, cx);
}

}  // namespace quirel_app::editor::lists
