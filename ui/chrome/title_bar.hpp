#pragma once

#include <optional>
#include <vector>

#include "gui/element.hpp"
#include "gui/geometry.hpp"
#include "gui/window.hpp"
#include "ui/components/overflow.hpp"

namespace ui::chrome {

// The title bar the window draws itself: a leading group, an optional centre and trailing items
// that overflow into a menu. A small drag from an empty part moves the window, and a double click
// there performs the window's title-bar action.
struct TitleBar {
    std::vector<gui::AnyElement> leading = {};
    std::vector<components::overflow::OverflowItem> trailing = {};
    std::optional<gui::AnyElement> center = std::nullopt;
    bool show_menu_strip = false;
    bool compact_menu_strip = false;
    bool transparent = false;
    bool fixed_center = false;

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);
};

gui::AnyElement title_bar_render(TitleBar bar, gui::Window& window, gui::App& app);

inline constexpr float title_bar_height = 48;
// Room at the left for the window buttons, outside full screen.
inline constexpr float window_buttons_width = 86;
// How far an armed press travels before the window moves.
inline constexpr float window_move_distance = 3;

// Where a left press on an empty part of the bar began; a window move may start while present.
struct ArmedPoint {
    std::optional<gui::Point> point;
};
// Whether the latest left press on the bar was left to it by the elements inside.
struct EmptyPress {
    bool value = false;
};

}  // namespace ui::chrome
