#pragma once

#include <array>
#include <optional>

#include "gui/app.hpp"
#include "ui/color/conversions.hpp"

namespace ui::color {

// The six recently applied colours, the latest first; empty slots allowed.
using RecentColors = std::array<std::optional<Rgb24>, 6>;

// How the picker reaches the recent colours kept with the preferences: an App global that the
// application registers at launch. Without it the picker shows and stores none.
struct RecentColorsHook {
    RecentColors (*get)(gui::App& app) = nullptr;
    void (*set)(gui::App& app, const RecentColors& colors) = nullptr;
};

// The list after applying `applied`: it comes first, then the other colours in their old order,
// each once; the seventh distinct colour drops off the end.
RecentColors with_recent(const RecentColors& old, Rgb24 applied);

// The hook's colours, or none when no hook is registered.
RecentColors read_recent(gui::App& app);

}  // namespace ui::color
