#pragma once

#include <string>

#include "gui/app.hpp"
#include "gui/element.hpp"

namespace shell::settings {

// The window's title bar: the title over the full width, with room at the left for the window's
// own buttons.
gui::AnyElement settings_title_bar(gui::App& app, std::string title);

}  // namespace shell::settings
