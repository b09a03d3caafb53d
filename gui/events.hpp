#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "gui/geometry.hpp"

namespace gui {

struct Modifiers {
    bool control = false;
    bool alt = false;
    bool shift = false;
    bool platform = false;  // the Super key
    bool function = false;
    bool any() const { return control || alt || shift || platform || function; }
    friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

enum class MouseButton : unsigned char { Left, Right, Middle };

struct MouseDownEvent {
    MouseButton button = MouseButton::Left;
    Point position;
    Modifiers modifiers;
    int click_count = 1;
    // When the window system took the press, on its own clock in milliseconds, where it says.
    std::optional<std::uint32_t> system_time_ms;
};

struct MouseUpEvent {
    MouseButton button = MouseButton::Left;
    Point position;
    Modifiers modifiers;
    int click_count = 1;
};

struct MouseMoveEvent {
    Point position;
    std::optional<MouseButton> pressed_button;
    Modifiers modifiers;
};

// A press and release on the same element; from the keyboard when Enter or Space activated it.
struct ClickEvent {
    MouseButton button = MouseButton::Left;
    Point position;
    Modifiers modifiers;
    int click_count = 1;
    bool from_keyboard = false;
};

struct ScrollWheelEvent {
    Point position;
    // Lines for a wheel with notches, pixels for a touchpad; positive moves the content down/right.
    Point amount;
    bool in_lines = true;
    Modifiers modifiers;

    Point pixel_delta(float line_height) const {
        return in_lines ? Point{amount.x * line_height, amount.y * line_height} : amount;
    }
};

struct PinchEvent {
    Point position;
    float delta = 0;  // the change of scale, positive to zoom in
    Modifiers modifiers;
};

struct KeyDownEvent {
    std::string key;       // "a", "enter", "tab", "escape", "left", ...
    std::string key_char;  // the text it types, if any
    Modifiers modifiers;
    bool is_repeat = false;
};

struct KeyUpEvent {
    std::string key;
    Modifiers modifiers;
};

// Text typed or committed by an input method, for the focused element's input handler.
struct TextInputEvent {
    std::string text;
};

// An input method's text being composed; an empty text ends the composition.
struct TextCompositionEvent {
    std::string text;
    int cursor = 0;  // a byte offset into the text
};

// Files dropped onto the window from outside, every file of one drop together.
struct FileDropEvent {
    Point position;
    std::vector<std::filesystem::path> paths;
};

using MouseEvent = std::variant<MouseDownEvent, MouseUpEvent, MouseMoveEvent, ScrollWheelEvent, PinchEvent>;

}  // namespace gui
