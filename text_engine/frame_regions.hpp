#pragma once

#include <cstdint>
#include <vector>

#include "geometry/path.hpp"
#include "text_engine/layout_records.hpp"

namespace text_engine {

// The path as closed polygons of straight segments within 0.25 of its curves; open subpaths are
// closed by a straight line and segment directions are kept.
Polygon flatten_to_segments(const geometry::Path& path);

// One region per column of every frame that has room for text, in frame order.
std::vector<TextRegion> frame_column_regions(const std::vector<Frame>& frames);

struct ColumnRect {
    std::uint64_t frame = 0;
    std::uint64_t column = 0;
    double x0 = 0.0;
    double top = 0.0;
    double x1 = 0.0;
    double bottom = 0.0;
};

// The column boxes of `frame_column_regions` without their polygons.
std::vector<ColumnRect> frame_column_rects(const std::vector<Frame>& frames);

}  // namespace text_engine
