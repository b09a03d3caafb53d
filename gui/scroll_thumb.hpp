#pragma once

#include <algorithm>
#include <memory>
#include <optional>

#include "gui/color.hpp"
#include "gui/geometry.hpp"
#include "gui/window.hpp"

namespace gui {

// What of a scrolling area's content shows: `view` pixels of its `content`, from `offset` on.
struct ScrollExtent {
    float view = 0;
    float content = 0;
    float offset = 0;
    float greatest() const { return std::max(0.0f, content - view); }
};

inline constexpr float scroll_thumb_width = 6;
inline constexpr float scroll_thumb_inset = 2;  // from the right edge

// Where the thumb stands along the view: its share of the view as the view's of the content, at least
// 16 px long.
struct ScrollThumb {
    float top = 0;
    float height = 0;
    bool holds(float y) const { return y >= top && y < top + height; }
};
ScrollThumb scroll_thumb(const ScrollExtent& extent);

// The offset a drag of the thumb `moved` pixels down gives, from `pressed_offset`, within the content.
float dragged_scroll_offset(const ScrollExtent& extent, float pressed_offset, float moved);
// A press on the track `y` pixels down the view, beside the thumb: a view's height that way.
float paged_scroll_offset(const ScrollExtent& extent, float y);

// The thumb's colour: an application global the look keeps; a translucent black without one.
struct ScrollBarLook {
    Rgba thumb{0, 0, 0, 0.3f};
};

// Where the pointer and the offset were when a box's own thumb was pressed.
struct ThumbPress {
    float y = 0;
    float offset = 0;
};

// The bar a box scrolling on its own draws along its right edge while its content is taller than it.
// `view` is the box in the window; `offset` is the scroll offset in element state, negative down.
void paint_scroll_thumb(Window& window, App& app, Bounds view, float content, float offset);
// Its thumb follows the pointer that drags it, and a press beside the thumb on the bar's strip pages
// towards the press, where nothing under the pointer took the press first.
void listen_to_scroll_thumb(Window& window, HitboxId hitbox, Bounds view, float content,
                            std::shared_ptr<Point> offset, std::shared_ptr<std::optional<ThumbPress>> press);

}  // namespace gui
