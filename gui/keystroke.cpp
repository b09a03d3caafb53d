#include "gui/keystroke.hpp"

#include <array>
#include <cctype>
#include <utility>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "base/try.hpp"

namespace gui {
namespace {

constexpr std::array<std::string_view, 22> named_keys = {
    "escape", "enter", "tab",   "backspace", "delete", "pageup", "pagedown", "home", "end", "up", "down",
    "left",   "right", "space", "insert",    "f1",     "f2",     "f3",       "f4",   "f5",  "f6", "f7",
};

bool is_named_key(std::string_view key) {
    for (auto name : named_keys) {
        if (key == name) return true;
    }
    // f8 to f24
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'f') {
        int number = 0;
        for (char c : key.substr(1)) {
            if (c < '0' || c > '9') return false;
            number = number * 10 + (c - '0');
        }
        return number >= 1 && number <= 24;
    }
    return false;
}

// One UTF-8 character, printable.
bool is_single_character(std::string_view key) {
    if (key.empty()) return false;
    const auto lead = static_cast<unsigned char>(key[0]);
    const std::size_t length = lead < 0x80         ? 1
                               : (lead >> 5) == 6  ? 2
                               : (lead >> 4) == 14 ? 3
                               : (lead >> 3) == 30 ? 4
                                                   : 0;
    if (length != key.size()) return false;
    if (length == 1) return std::isgraph(lead) != 0 && !std::isupper(lead);
    return true;
}

bool take_modifier(std::string_view word, Modifiers& modifiers) {
    if (word == "cmd" || word == "secondary" || word == "ctrl" || word == "control") {
        modifiers.control = true;
    } else if (word == "alt") {
        modifiers.alt = true;
    } else if (word == "shift") {
        modifiers.shift = true;
    } else if (word == "super") {
        modifiers.platform = true;
    } else if (word == "fn") {
        modifiers.function = true;
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::expected<Keystroke, KeystrokeError> parse_keystroke(std::string_view text) {
    Keystroke keystroke;
    std::string_view rest = text;
    // Modifier words end at a "-" that is not the last character: in "cmd--" the key is "-".
    for (;;) {
        const std::size_t dash = rest.find('-');
        if (dash == std::string_view::npos || dash == 0 || dash + 1 >= rest.size()) break;
        if (!take_modifier(rest.substr(0, dash), keystroke.modifiers))
            return std::unexpected(KeystrokeError{std::string(text)});
        rest.remove_prefix(dash + 1);
    }
    if (!is_named_key(rest) && !is_single_character(rest))
        return std::unexpected(KeystrokeError{std::string(text)});
    keystroke.key = std::string(rest);
    return keystroke;
}

std::expected<std::vector<Keystroke>, KeystrokeError> parse_keystrokes(std::string_view text) {
    std::vector<Keystroke> keystrokes;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        std::size_t end = at;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        if (end == at) break;
        BASE_TRY_INTO(keystroke, parse_keystroke(text.substr(at, end - at)));
        keystrokes.push_back(std::move(*keystroke));
        at = end;
    }
    if (keystrokes.empty()) return std::unexpected(KeystrokeError{std::string(text)});
    return keystrokes;
}

bool keystroke_matches(const Keystroke& keystroke, const KeyDownEvent& event) {
    if (keystroke.key == event.key && keystroke.modifiers == event.modifiers) return true;
    if (event.key_char.empty() || keystroke.key != event.key_char || keystroke.modifiers.shift) return false;
    Modifiers without_shift = event.modifiers;
    without_shift.shift = false;
    return keystroke.modifiers == without_shift;
}

std::string key_label(bool control, bool alt, bool shift, std::string_view key) {
    std::string label;
    if (control) label += "Ctrl+";
    if (alt) label += "Alt+";
    if (shift) label += "Shift+";
    static constexpr std::pair<std::string_view, std::string_view> names[] = {
        {"up", "\u2191"},     {"down", "\u2193"},      {"left", "\u2190"}, {"right", "\u2192"},
        {"enter", "\u21a9"},  {"tab", "Tab"},          {"space", "Space"}, {"escape", "Esc"},
        {"delete", "\u2326"}, {"backspace", "\u232b"},
    };
    for (const auto& [name, shown] : names) {
        if (key == name) return label += shown;
    }
    if (key.empty()) {
        if (!label.empty()) label.pop_back();
        return label;
    }
    std::string upper;
    icu::UnicodeString::fromUTF8(icu::StringPiece(key.data(), static_cast<std::int32_t>(key.size())))
        .toUpper(icu::Locale::getRoot())
        .toUTF8String(upper);
    return label += upper;
}

std::string keystroke_label(const Keystroke& keystroke) {
    return key_label(keystroke.modifiers.control, keystroke.modifiers.alt, keystroke.modifiers.shift,
                     keystroke.key);
}

}  // namespace gui
