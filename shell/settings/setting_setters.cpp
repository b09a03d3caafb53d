#include "shell/settings/setting_setters.hpp"

#include <algorithm>

#include "texts/language_preference.hpp"

namespace shell::settings {

void set_language(ShellSettings& settings, std::uint8_t language) {
    if (language == texts::follow_system_language) {
        settings.language.reset();
    } else {
        settings.language = static_cast<texts::Language>(std::min<std::uint8_t>(language, 6));
    }
}

void set_check_updates(ShellSettings& settings, bool on) {
    settings.check_updates = on;
}

void set_recent_limit(ShellSettings& settings, std::uint64_t count) {
    settings.recent_limit = count;
}

void set_on_launch(ShellSettings& settings, std::uint8_t choice) {
    settings.on_launch = choice == 1 ? LaunchChoice::LastDocument : LaunchChoice::StartScreen;
}

void set_show_guides(ShellSettings& settings, bool on) {
    settings.show_guides = on;
}

void set_reduce_motion(ShellSettings& settings, bool on) {
    settings.reduce_motion = on;
}

void replay_welcome(ShellSettings& settings) {
    settings.welcomed = false;
}

void pick_interface_mode(ShellSettings& settings, std::size_t segment) {
    settings.advanced = segment == 1;
}

}  // namespace shell::settings
