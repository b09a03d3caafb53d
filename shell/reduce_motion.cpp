#include "shell/reduce_motion.hpp"

#include "platform/desktop_settings.hpp"
#include "shell/settings_store.hpp"

namespace shell {

bool desktop_reduces_motion() {
    return platform::read_desktop_settings().reduce_motion;
}

void system_reduce_motion(gui::App& app, const std::function<bool()>& desktop) {
    const auto store = installed_settings(app);
    const bool reduce = (store && store->shell_settings().reduce_motion) || desktop();
    if (reduce == app.reduce_motion) return;
    app.reduce_motion = reduce;
    app.refresh_windows();
}

}  // namespace shell
