#include "ui/color/recent_colors.hpp"

namespace ui::color {

RecentColors with_recent(const RecentColors& old, Rgb24 applied) {
    RecentColors out;
    out[0] = applied;
    std::size_t next = 1;
    for (const auto& slot : old) {
        if (next == out.size()) break;
        if (slot && *slot != applied) out[next++] = slot;
    }
    return out;
}

RecentColors read_recent(gui::App& app) {
    if (!app.has_global<RecentColorsHook>()) return {};
    const RecentColorsHook& hook = app.global<RecentColorsHook>();
    return hook.get ? hook.get(app) : RecentColors{};
}

}  // namespace ui::color
