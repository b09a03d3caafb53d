#pragma once

#include "geometry/bezier.hpp"
#include "geometry/point.hpp"

namespace text_engine {

// Arc length of a segment: exact for lines and quadratics, within `accuracy` for cubics.
double arc_length(const geometry::Segment& segment, double accuracy);

// The parameter whose arc length from the segment's start is `length` (clamped to the segment).
double inverse_arc_length(const geometry::Segment& segment, double length, double accuracy);

struct NearestOnSegment {
    double t = 0.0;
    double distance_squared = 0.0;
};

NearestOnSegment nearest_on_segment(const geometry::Segment& segment, geometry::Point point);

// The part of the segment between parameters t0 and t1.
geometry::Segment subsegment(const geometry::Segment& segment, double t0, double t1);

}  // namespace text_engine
