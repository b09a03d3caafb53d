#pragma once

#include <functional>
#include <string>

#include "gui/element.hpp"
#include "gui/window.hpp"

namespace gui_kit {

using OnToggle = std::function<void(bool, gui::Window&, gui::App&)>;

// A box with a check mark and a label; clicking asks for the other state.
gui::AnyElement checkbox(std::string id, bool checked, std::string label, OnToggle on_toggle,
                         bool disabled = false);
// A sliding switch with a label.
gui::AnyElement switch_toggle(std::string id, bool on, std::string label, OnToggle on_toggle,
                              bool disabled = false);

}  // namespace gui_kit
