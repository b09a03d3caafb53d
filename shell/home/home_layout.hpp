#pragma once

namespace shell::home::view {

inline constexpr float nav_width = 248;
inline constexpr float main_padding_x = 40;
inline constexpr float content_max_width = 1080;

// The width of the main column's content box for a screen this wide: between 240 and 1000.
float content_width(float measured_width);

// A grid's column counts for a wide (at least 760), medium (at least 520) and narrow content width.
struct GridColumns {
    int wide = 0;
    int medium = 0;
    int narrow = 0;
};

inline constexpr GridColumns task_columns{4, 3, 2};
inline constexpr GridColumns new_columns{5, 4, 2};
inline constexpr GridColumns recent_columns{4, 3, 2};
inline constexpr GridColumns tool_columns{4, 3, 2};
inline constexpr GridColumns template_columns{4, 3, 2};
inline constexpr GridColumns sample_columns{3, 2, 2};

int grid_columns(GridColumns counts, float content_width);

// The width of one cell of a grid of `columns` with `gap` between them.
float cell_width(float content_width, int columns, float gap);

}  // namespace shell::home::view
