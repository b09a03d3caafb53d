#pragma once

#include <string_view>

#include "gui/window.hpp"

namespace ui {

// The width of a text as one line in the window's text style at a size and weight, rounded up to
// a whole pixel, plus 1, plus the padding at each side.
float measure_label_width(std::string_view text, gui::Window& window, float size, float weight,
                          float padding);

}  // namespace ui
