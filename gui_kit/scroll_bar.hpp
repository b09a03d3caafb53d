#pragma once

#include <functional>
#include <string>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/scroll_thumb.hpp"
#include "gui/window.hpp"

namespace gui_kit {

using ScrollExtent = gui::ScrollExtent;

using ScrollTo = std::function<void(float offset, gui::Window&, gui::App&)>;

// How wide the bar is along the area's edge, the room it takes from what scrolls under it.
inline constexpr float scroll_bar_width = 12;

// The bar along a scrolling area's right edge, laid over the area, while its content is taller than
// its view: the thumb shows the part in view and follows the pointer that drags it, and a press on the
// track above or below the thumb scrolls a view's height that way. `scroll_to` gets the new offset,
// within the content. Nothing shows while everything is in view. A narrower `width` fits the bar
// into a margin, down to the thumb's 8 px.
gui::AnyElement scroll_bar(const std::string& id, ScrollExtent extent, ScrollTo scroll_to,
                           gui::Window& window, gui::App& app, float width = scroll_bar_width);

}  // namespace gui_kit
