#pragma once

#include <vector>

#include "gui/color.hpp"
#include "layout/model/color.hpp"
#include "ui/color/conversions.hpp"

namespace quirel_app::editor::inspector {

// What the screen shows of a document colour, opaque.
ui::color::Rgb24 screen_rgb(const layout::model::Color& colour);
gui::Rgba screen_colour(const layout::model::Color& colour);

// The book's swatches in its order: the ungrouped ones, then group by group.
std::vector<const layout::model::Swatch*> book_swatches(const layout::model::SwatchBook& book);

}  // namespace quirel_app::editor::inspector
