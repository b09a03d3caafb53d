#include "gui/sdl_keys.hpp"

#include <string_view>

namespace gui::sdl {
namespace {

std::string utf8_of(char32_t code) {
    std::string out;
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x110000) {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
    return out;
}

char shifted(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    constexpr std::string_view plain = "`1234567890-=[]\\;',./";
    constexpr std::string_view shift = "~!@#$%^&*()_+{}|:\"<>?";
    const auto at = plain.find(c);
    return at == std::string_view::npos ? c : shift[at];
}

// What the key at this place types on the US layout, unshifted; empty where it has no character.
std::string us_key_name(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return std::string(1, static_cast<char>('a' + (code - SDL_SCANCODE_A)));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0)
        return std::string(1, "1234567890"[code - SDL_SCANCODE_1]);
    // From SDL_SCANCODE_MINUS to SDL_SCANCODE_SLASH; the ISO keyboard's extra key (NONUSHASH) is
    // not on the US layout.
    constexpr std::string_view punctuation = "-=[]\\ ;'`,./";
    if (code < SDL_SCANCODE_MINUS || code > SDL_SCANCODE_SLASH || code == SDL_SCANCODE_NONUSHASH) return "";
    return std::string(1, punctuation[code - SDL_SCANCODE_MINUS]);
}

}  // namespace

Modifiers modifiers_of(Uint16 mod) {
    Modifiers m;
    m.control = (mod & KMOD_CTRL) != 0;
    m.alt = (mod & KMOD_ALT) != 0;
    m.shift = (mod & KMOD_SHIFT) != 0;
    m.platform = (mod & KMOD_GUI) != 0;
    return m;
}

std::string key_name(SDL_Keycode code) {
    switch (code) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_RETURN2:
            return "enter";
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_TAB:
            return "tab";
        case SDLK_SPACE:
            return "space";
        case SDLK_DELETE:
            return "delete";
        case SDLK_INSERT:
            return "insert";
        case SDLK_PAGEUP:
            return "pageup";
        case SDLK_PAGEDOWN:
            return "pagedown";
        case SDLK_HOME:
            return "home";
        case SDLK_END:
            return "end";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return "control";
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return "shift";
        case SDLK_LALT:
        case SDLK_RALT:
            return "alt";
        case SDLK_LGUI:
        case SDLK_RGUI:
            return "super";
        case SDLK_KP_PLUS:
            return "+";
        case SDLK_KP_MINUS:
            return "-";
        case SDLK_KP_MULTIPLY:
            return "*";
        case SDLK_KP_DIVIDE:
            return "/";
        case SDLK_KP_PERIOD:
            return ".";
        case SDLK_KP_EQUALS:
            return "=";
        default:
            break;
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) return "f" + std::to_string(code - SDLK_F1 + 1);
    if (code >= SDLK_F13 && code <= SDLK_F24) return "f" + std::to_string(code - SDLK_F13 + 13);
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
        return std::string(1, static_cast<char>('1' + (code - SDLK_KP_1)));
    if (code == SDLK_KP_0) return "0";
    // Printable keys have the character they type unshifted as their code.
    if (code > 0x20 && code < 0x7F) return std::string(1, static_cast<char>(code));
    if (code >= 0xA0 && (code & SDLK_SCANCODE_MASK) == 0) return utf8_of(static_cast<char32_t>(code));
    return "";
}

std::string pressed_key_name(const SDL_Keysym& key) {
    std::string name = key_name(key.sym);
    const bool latin = name.empty() || static_cast<unsigned char>(name[0]) < 0x80;
    if (latin || (key.mod & (KMOD_CTRL | KMOD_GUI | KMOD_LALT)) == 0) return name;
    std::string us = us_key_name(key.scancode);
    return us.empty() ? name : us;
}

std::string key_char(SDL_Keycode code, Modifiers modifiers) {
    if (code == SDLK_SPACE) return " ";
    const std::string name = key_name(code);
    if (name.size() != 1) return code >= 0xA0 && (code & SDLK_SCANCODE_MASK) == 0 ? name : "";
    return std::string(1, modifiers.shift ? shifted(name[0]) : name[0]);
}

bool typed_by_shortcut(const SDL_Keysym& key, std::optional<bool> x_alt, std::string_view text) {
    if ((key.mod & KMOD_MODE) != 0) return false;
    if ((key.mod & (KMOD_CTRL | KMOD_GUI | KMOD_LALT)) != 0) return true;
    if ((key.mod & KMOD_RALT) == 0) return false;
    if (x_alt) return *x_alt;
    // The right Alt as AltGr makes another character than the key's own; as Alt it makes the key's.
    return text == key_char(key.sym, modifiers_of(key.mod));
}

}  // namespace gui::sdl
