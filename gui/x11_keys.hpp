#pragma once

#include <X11/Xlib.h>

#include <string>

namespace gui::sdl {

// The character the key types on the user's X layout with Shift and AltGr as held, leaving out Ctrl,
// Alt and Super: "/" for Shift and 7 on a German layout, where the US layout has "&". Empty where it
// types no character X names by code point.
std::string layout_char(const XKeyEvent& key);

}  // namespace gui::sdl
