#pragma once

#include <SDL2/SDL_keyboard.h>

#include <string>

#include "gui/events.hpp"

namespace gui::sdl {

Modifiers modifiers_of(Uint16 mod);
// The framework's name of the key: the character it types without Shift ("a", "]", "=") or a
// named key ("enter", "pageup", "control"); empty for keys we do not name.
std::string key_name(SDL_Keycode code);
// The character the key types with these modifiers, on the US layout that keystrokes are written
// in ("+" for Shift and "="); empty for keys that type nothing.
std::string key_char(SDL_Keycode code, Modifiers modifiers);

}  // namespace gui::sdl
