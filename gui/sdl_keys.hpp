#pragma once

#include <SDL2/SDL_keyboard.h>

#include <optional>
#include <string>
#include <string_view>

#include "gui/events.hpp"

namespace gui::sdl {

Modifiers modifiers_of(Uint16 mod);
// The framework's name of the key: the character it types without Shift ("a", "]", "=") or a
// named key ("enter", "pageup", "control"); empty for keys we do not name.
std::string key_name(SDL_Keycode code);
// The name of a pressed key. With Ctrl, Alt or Super held, a key whose layout types no Latin
// character there (Cyrillic, Arabic, Greek) is named by its place on the US layout that shortcuts
// are written for: Ctrl and the key of "ы" is Ctrl+S, as on the Latin layout users switch from.
std::string pressed_key_name(const SDL_Keysym& key);
// The character the key types with these modifiers, on the US layout that keystrokes are written
// in ("+" for Shift and "="); empty for keys that type nothing.
std::string key_char(SDL_Keycode code, Modifiers modifiers);
// What X tells of a key press beyond SDL's report of it.
struct XKeyPress {
    // The character the key types with Shift and AltGr as held, without Ctrl, Alt or Super.
    std::string layout_char;
    // X's Alt (Mod1) held: the right Alt is Alt on layouts without AltGr (US, Russian), AltGr on others.
    bool alt = false;
};

// Whether the text a key press made is the press of a shortcut rather than typing: X11 hands on the
// character of Ctrl+= or Alt+x as text. AltGr (the right Alt of many layouts, or Mode_switch)
// types characters of its own, which are kept. `x_alt` is X's Alt, when X told it.
bool typed_by_shortcut(const SDL_Keysym& key, std::optional<bool> x_alt, std::string_view text);

}  // namespace gui::sdl
