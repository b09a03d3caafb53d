#include "shell/shell_actions.hpp"

namespace shell {
namespace {

gui::ActionRegistration set_appearance_registration() {
    gui::ActionRegistration registration;
    registration.name = SetAppearance::action_name;
    registration.type = typeid(SetAppearance);
    registration.build =
        [](const base::json::Value&) -> std::expected<gui::BoxedAction, gui::ActionBuildError> {
        return std::unexpected(gui::ActionBuildError{gui::ActionBuildError::Kind::InvalidData,
                                                     std::string(SetAppearance::action_name),
                                                     "shell::SetAppearance cannot be built from JSON"});
    };
    return registration;
}

}  // namespace

void register_shell_actions(gui::ActionRegistry& registry) {
    registry.add<CheckForUpdates>();
    registry.add(set_appearance_registration());
    registry.add<ContactSupport>();
    registry.add<CloseDocument>();
    registry.add<ToggleAiConnect>();
    registry.add<AiConnectSettings>();
    registry.add<Quit>();
    registry.add<ShowAll>();
    registry.add<Minimize>();
    registry.add<ZoomWindow>();
    registry.add<OpenSettings>();
    registry.add<About>();
    registry.add<Hide>();
    registry.add<HideOthers>();
}

}  // namespace shell
