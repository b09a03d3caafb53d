#include "shell/home/home_layout.hpp"

#include <algorithm>

namespace shell::home::view {

float content_width(float measured_width) {
    return std::min(std::max(measured_width - nav_width, 320.0f), content_max_width) - 2 * main_padding_x;
}

int grid_columns(GridColumns counts, float content_width) {
    if (content_width >= 760) return counts.wide;
    if (content_width >= 520) return counts.medium;
    return counts.narrow;
}

float cell_width(float content_width, int columns, float gap) {
    return (content_width - gap * static_cast<float>(columns - 1)) / static_cast<float>(columns);
}

}  // namespace shell::home::view
