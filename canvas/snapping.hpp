#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "geometry/point.hpp"
#include "layout/model/document.hpp"

namespace canvas {

// Lines of a page in page coordinates; the list order decides ties.
struct SnapLines {
    std::vector<double> xs;  // vertical lines
    std::vector<double> ys;  // horizontal lines
};

// The page edges and centre, margins, column edges, guides, then the edges and centres of the page's items
// other than `leave_out`.
SnapLines page_snap_lines(const layout::model::Document& document, std::size_t page,
                          std::span<const layout::model::Id> leave_out);

// The offset that brings the nearest probe onto a line within `tolerance`, per axis; 0 on an axis with no
// line in reach. Only a strictly nearer line replaces an earlier one. Each probe list holds 1 to 3 values.
geometry::Point snap_to_lines(std::span<const double> x_probes, std::span<const double> y_probes,
                              const SnapLines& lines, double tolerance);

}  // namespace canvas
