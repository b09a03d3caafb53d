#pragma once

#include <cstdint>
#include <string_view>

#include "gui/action_registry.hpp"

namespace shell {

#define FOLVANE_SHELL_ACTION(type)                                       \
    struct type {                                                        \
        static constexpr std::string_view action_name = "shell::" #type; \
        friend bool operator==(const type&, const type&) = default;      \
    }

FOLVANE_SHELL_ACTION(CheckForUpdates);
FOLVANE_SHELL_ACTION(ContactSupport);
FOLVANE_SHELL_ACTION(CloseDocument);
FOLVANE_SHELL_ACTION(ToggleAiConnect);
FOLVANE_SHELL_ACTION(AiConnectSettings);
FOLVANE_SHELL_ACTION(Quit);
FOLVANE_SHELL_ACTION(ShowAll);
FOLVANE_SHELL_ACTION(Minimize);
FOLVANE_SHELL_ACTION(ZoomWindow);
FOLVANE_SHELL_ACTION(OpenSettings);
FOLVANE_SHELL_ACTION(About);
FOLVANE_SHELL_ACTION(Hide);
FOLVANE_SHELL_ACTION(HideOthers);

#undef FOLVANE_SHELL_ACTION

// Applies one appearance: 0 follows the desktop, 1 light, 2 dark. Menus make one per value; it
// has no JSON form, so no key binding can name it.
struct SetAppearance {
    static constexpr std::string_view action_name = "shell::SetAppearance";
    std::uint8_t appearance = 0;
    friend bool operator==(const SetAppearance&, const SetAppearance&) = default;
};

// The fourteen shell actions, added once at start-up.
void register_shell_actions(gui::ActionRegistry& registry);

}  // namespace shell
