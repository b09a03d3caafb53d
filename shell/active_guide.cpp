#include "shell/active_guide.hpp"

namespace shell {

void clear_pending_global(gui::App& app) {
    if (!app.has_global<ActiveGuide>() || !app.global<ActiveGuide>().guide) return;
    app.update_global<ActiveGuide>([](ActiveGuide& active, gui::App&) { active.guide.reset(); });
    app.refresh_windows();
}

std::optional<SharedText> read_pending_global(gui::App& app) {
    if (!app.has_global<ActiveGuide>()) return std::nullopt;
    const auto& guide = app.global<ActiveGuide>().guide;
    if (!guide) return std::nullopt;
    return guide->id;
}

}  // namespace shell
