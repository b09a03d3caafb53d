#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "gui/div.hpp"
#include "gui/element.hpp"

namespace ui {

// The box, background, border and shadows of a styled div, painted without a hitbox: a painted
// layer over an interactive element (a rail, a knob, a gradient) must not take its presses or its
// hover. Its id still names it in the frame record.
gui::AnyElement decoration(gui::Div styled);

// Where an area was last laid out; empty until then.
using BoundsCell = std::shared_ptr<std::optional<gui::Bounds>>;

// A layer covering its parent that paints nothing and writes the parent's bounds into the cell
// at every layout.
gui::AnyElement bounds_recorder(BoundsCell cell);

// A zero-size layer that paints nothing and runs `paint` each frame it is painted, for listeners
// that live while an element is drawn.
gui::AnyElement paint_hook(std::function<void(gui::Window&, gui::App&)> paint);

}  // namespace ui
