#pragma once

#include <X11/Xlib.h>

#include "gui/sdl_keys.hpp"

namespace gui::sdl {

// The press as X saw it. Its character is the user's layout's: "/" for Shift and 7 on a German
// layout, where the US layout has "&"; empty where X names no code point for it.
XKeyPress read_key_press(const XKeyEvent& key);

}  // namespace gui::sdl
