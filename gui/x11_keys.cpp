#include "gui/x11_keys.hpp"

#include <X11/Xutil.h>

#include "base/utf8.hpp"

namespace gui::sdl {
namespace {

// The code point of a keysym that names one: Latin-1 keysyms are their own, Unicode ones carry it.
char32_t code_point_of(KeySym keysym) {
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        return static_cast<char32_t>(keysym);
    if ((keysym & 0xFF000000) == 0x01000000) return static_cast<char32_t>(keysym & 0x00FFFFFF);
    return 0;
}

}  // namespace

XKeyPress read_key_press(const XKeyEvent& key) {
    XKeyEvent plain = key;
    plain.state &= ~static_cast<unsigned>(ControlMask | Mod1Mask | Mod4Mask);
    KeySym keysym = NoSymbol;
    char bytes[16];
    XLookupString(&plain, bytes, sizeof bytes, &keysym, nullptr);
    const char32_t code = code_point_of(keysym);
    return {code == 0 ? std::string() : base::utf8::encode(code), (key.state & Mod1Mask) != 0};
}

}  // namespace gui::sdl
