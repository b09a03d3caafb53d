#include "quirel_app/editor/setters/launch_settings.hpp"

#include "shell/settings_store.hpp"

namespace quirel_app::editor::setters {

shell::ShellSettings launch_shell_settings(gui::App& app) {
    return shell::settings_or_fallback(app)->shell_settings();
}

void store_launch_shell_settings(const shell::ShellSettings& settings, gui::App& app) {
    shell::change_shell_setting(app, [&](shell::ShellSettings& shell) { shell = settings; });
}

}  // namespace quirel_app::editor::setters
