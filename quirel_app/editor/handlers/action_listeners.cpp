#include "quirel_app/editor/handlers/action_listeners.hpp"

namespace quirel_app::editor {

gui::Div register_editor_actions(gui::Div root, EditorContext& cx) {
    return register_editor_actions<gui::Div>(std::move(root), cx);
}

}  // namespace quirel_app::editor
