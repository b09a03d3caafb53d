#include "shell/preferences.hpp"

namespace shell {

ShellSettings shell_settings_of(const Preferences& p) {
    return ShellSettings{
        .recent_colors = p.recent_colors,
        .recent_limit = p.recent_limit,
        .on_launch = p.on_launch,
        .check_updates = p.check_updates,
        .advanced = p.advanced,
        .welcomed = p.welcomed,
        .reduce_motion = p.reduce_motion,
        .show_guides = p.show_guides,
        .appearance = p.appearance,
        .language = p.language,
    };
}

Preferences with_shell_settings(Preferences p, const ShellSettings& shell) {
    p.recent_colors = shell.recent_colors;
    p.recent_limit = shell.recent_limit;
    p.on_launch = shell.on_launch;
    p.check_updates = shell.check_updates;
    p.advanced = shell.advanced;
    p.welcomed = shell.welcomed;
    p.reduce_motion = shell.reduce_motion;
    p.show_guides = shell.show_guides;
    p.appearance = shell.appearance;
    p.language = shell.language;
    return p;
}

}  // namespace shell
