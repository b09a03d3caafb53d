#pragma once

#include <variant>
#include <vector>

#include "geometry/point.hpp"
#include "geometry/rect.hpp"

namespace geometry {

// One straight segment.
struct LineSegment {
    Point p0;
    Point p1;

    friend bool operator==(const LineSegment&, const LineSegment&) = default;

    Point eval(double t) const { return lerp(p0, p1, t); }
    Point derivative(double) const { return p1 - p0; }
    LineSegment subsegment(double t0, double t1) const { return {eval(t0), eval(t1)}; }
    Rect bounds() const { return Rect::from_corners(p0, p1); }
    Point start() const { return p0; }
    Point end() const { return p1; }
};

// A quadratic Bézier segment.
struct QuadBez {
    Point p0;
    Point p1;
    Point p2;

    friend bool operator==(const QuadBez&, const QuadBez&) = default;

    Point eval(double t) const;
    Point derivative(double t) const;
    QuadBez subsegment(double t0, double t1) const;
    // Tight bounds: the end points and the extremum on each axis.
    Rect bounds() const;
    // Parameters in (0, 1) where the curve turns on either axis, ascending.
    std::vector<double> extrema() const;
    Point start() const { return p0; }
    Point end() const { return p2; }
};

// A cubic Bézier segment.
struct CubicBez {
    Point p0;
    Point p1;
    Point p2;
    Point p3;

    friend bool operator==(const CubicBez&, const CubicBez&) = default;

    Point eval(double t) const;
    Point derivative(double t) const;
    CubicBez subsegment(double t0, double t1) const;
    Rect bounds() const;
    std::vector<double> extrema() const;
    Point start() const { return p0; }
    Point end() const { return p3; }
};

// The quadratic raised to the cubic that traces the same curve.
CubicBez to_cubic(const QuadBez& q);

using Segment = std::variant<LineSegment, QuadBez, CubicBez>;

Point eval(const Segment& s, double t);
Point derivative(const Segment& s, double t);
Rect bounds(const Segment& s);
Point start_point(const Segment& s);
Point end_point(const Segment& s);

}  // namespace geometry
