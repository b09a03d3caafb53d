#pragma once

#include <cstdint>
#include <vector>

#include "geometry/path.hpp"

namespace path_boolean {

enum class LineJoin : std::uint8_t { Miter, Round, Bevel };
enum class LineCap : std::uint8_t { Butt, Round, Square };

struct StrokeStyle {
    double width = 1.0;
    LineJoin join = LineJoin::Miter;
    LineCap cap = LineCap::Butt;
    // A miter longer than this many stroke widths is cut off as a bevel.
    double miter_limit = 10.0;
    // Lengths of dashes and gaps in turn; empty, or nothing above 0, draws a solid line. An odd count is
    // repeated once so that dashes and gaps alternate.
    std::vector<double> dashes;
    double dash_offset = 0.0;
    // Greatest distance of the outline from the true stroke.
    double tolerance = 0.1;
};

// At most this many dashes are laid along one path; a finer pattern strokes the path solid.
inline constexpr std::size_t kMostDashes = 100000;

// The area the stroke covers, as closed polygonal subpaths filled non-zero; empty for a width that is not
// above 0 or not finite, a path without points, or one with a point that is not finite.
geometry::Path stroke_outline(const geometry::Path& path, const StrokeStyle& style);

}  // namespace path_boolean
