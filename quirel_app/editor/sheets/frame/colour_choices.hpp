#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layout/model/color.hpp"

namespace quirel_app::editor::sheets {

// A swatch a sheet offers: its screen colour as hue, saturation, lightness and alpha (0 to 1), the key
// the sheet picks it by, and its name.
struct ColourChoice {
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
    float alpha = 1;
    std::uint64_t key = 0;
    std::string name;
};

// One choice per swatch in swatch-book order (ungrouped first, then group by group), keyed by id.
std::vector<ColourChoice> swatch_colour_choices(const layout::model::SwatchBook& book);
// The same keyed by id + 1, so that 0 stays free for no colour; an id whose successor does not fit in
// 32 bits gets 0.
std::vector<ColourChoice> swatch_colour_choices_shifted(const layout::model::SwatchBook& book);

}  // namespace quirel_app::editor::sheets
