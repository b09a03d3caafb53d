#pragma once

#include <functional>

#include "gui/app.hpp"

namespace shell {

// The portal's animations switch, asked anew at each call.
bool desktop_reduces_motion();

// Recomputes `gui::App::reduce_motion`: on when the shell setting is on (the desktop is then not
// asked), else what the desktop says. Windows redraw only when the flag changes.
void system_reduce_motion(gui::App& app, const std::function<bool()>& desktop = desktop_reduces_motion);

}  // namespace shell
