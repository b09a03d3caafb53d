#pragma once

#include "quirel_app/editor/editor_services.hpp"

namespace quirel_app::editor::window {

// The editor core's slots that the window fills: the menus' rebuild.
void fill_window_services(EditorServices& services);

}  // namespace quirel_app::editor::window
