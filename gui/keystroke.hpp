#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "gui/events.hpp"

namespace gui {

// One keystroke of a binding: its modifiers and its key, as "cmd-shift-s" writes them. "cmd" and
// "secondary" mean Ctrl here.
struct Keystroke {
    Modifiers modifiers;
    std::string key;  // a single character ("s", "]", "+", "\\") or a named key ("escape", "pageup")
    friend bool operator==(const Keystroke&, const Keystroke&) = default;
};

struct KeystrokeError {
    std::string text;
    std::string to_string() const { return "the keystroke \"" + text + "\" is not valid"; }
};

std::expected<Keystroke, KeystrokeError> parse_keystroke(std::string_view text);
// Keystrokes separated by white space, in order.
std::expected<std::vector<Keystroke>, KeystrokeError> parse_keystrokes(std::string_view text);

// Whether a key press is this keystroke: its unshifted key with Shift as a modifier, or else the
// character it types with Shift dropped ("cmd-+" is Ctrl with the key that types "+").
bool keystroke_matches(const Keystroke& keystroke, const KeyDownEvent& event);

// The one way a shortcut is written for people: "Ctrl", "Alt", "Shift" in that order, joined to each
// other and to the key by "+"; the arrows, Enter, Delete and Backspace as symbols, "Tab", "Space"
// and "Esc" as words, any other key upper-cased ("ß" becomes "SS").
std::string key_label(bool control, bool alt, bool shift, std::string_view key);

// "Ctrl+Shift+S"; only Ctrl, Alt and Shift are shown.
std::string keystroke_label(const Keystroke& keystroke);

}  // namespace gui
