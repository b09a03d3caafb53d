#include "gui/sdl_keys.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace gui::sdl {
namespace {

// A key's text is typing unless a shortcut's modifier made it. The right Alt is AltGr on most
// layouts and Alt on a few (US, Russian): X tells which, by its Alt; SDL names both the same.
TEST(TypedByShortcut, TellsTypingFromAShortcutsCharacter) {
    struct Case {
        const char* name;
        SDL_Keycode sym;
        Uint16 mod;
        std::optional<bool> x_alt;
        const char* text;
        bool shortcut;
    };
    const Case cases[] = {
        {"plain", SDLK_q, KMOD_NONE, false, "q", false},
        {"ctrl and =", SDLK_EQUALS, KMOD_LCTRL, false, "=", true},
        {"left alt", SDLK_x, KMOD_LALT, true, "x", true},
        {"super", SDLK_x, KMOD_LGUI, false, "x", true},
        {"mode switch", SDLK_q, KMOD_MODE, false, "@", false},
        {"AltGr and q on a German layout", SDLK_q, KMOD_RALT, false, "@", false},
        {"right Alt, Shift and the key of б on a Russian layout", 0x431, KMOD_RALT | KMOD_LSHIFT, true,
         "\u0411", true},
        {"right Alt, Shift and 3 on a Russian layout", SDLK_3, KMOD_RALT | KMOD_LSHIFT, true, "\u2116", true},
        {"right Alt unknown to X, the key's own character", SDLK_x, KMOD_RALT, std::nullopt, "x", true},
        {"right Alt unknown to X, another character", SDLK_q, KMOD_RALT, std::nullopt, "@", false},
    };
    for (const auto& c : cases) {
        SDL_Keysym key{};
        key.sym = c.sym;
        key.mod = c.mod;
        EXPECT_EQ(typed_by_shortcut(key, c.x_alt, c.text), c.shortcut) << c.name;
    }
}

}  // namespace
}  // namespace gui::sdl
