#pragma once

#include "gui/div.hpp"
#include "gui/element.hpp"

namespace ui {

// The box, background, border and shadows of a styled div, painted without a hitbox: a painted
// layer over an interactive element (a rail, a knob, a gradient) must not take its presses or its
// hover. Its id still names it in the frame record.
gui::AnyElement decoration(gui::Div styled);

}  // namespace ui
