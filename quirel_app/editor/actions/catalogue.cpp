#include "quirel_app/editor/actions/catalogue.hpp"

namespace quirel_app::editor {

void register_editor_action_types(gui::ActionRegistry& registry) {
#define FOLVANE_ADD_EDITOR_ACTION(type, handler) registry.add<quirel::type>();
    FOLVANE_EDITOR_ACTIONS(FOLVANE_ADD_EDITOR_ACTION)
#undef FOLVANE_ADD_EDITOR_ACTION
}

}  // namespace quirel_app::editor
