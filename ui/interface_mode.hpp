#pragma once

#include <cstdint>

#include "gui/app.hpp"

namespace ui {

// How much the workspace shows: 0 the default interface, 1 the advanced one. An App global,
// absent (read as 0) until the launch sets it.
struct InterfaceMode {
    std::uint8_t value = 0;
};

// Makes `mode` current; observers run and windows redraw only when it changes.
void set_interface_mode(std::uint8_t mode, gui::App& app);

// The current mode, 0 before the first set_interface_mode.
std::uint8_t interface_mode(gui::App& app);

}  // namespace ui
