#pragma once

#include <vector>

#include "gui/style.hpp"

namespace ui {

struct UiPalette;

// The raised look of tooltips and popover panels: a soft drop shadow and a hairline ring.
std::vector<gui::BoxShadow> floating_shadows(bool dark);

// The keyboard focus ring: a gap in the surface colour, then the ring.
std::vector<gui::BoxShadow> focus_ring_shadows(const UiPalette& palette);

}  // namespace ui
