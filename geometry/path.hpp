#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "geometry/affine.hpp"
#include "geometry/bezier.hpp"
#include "geometry/point.hpp"
#include "geometry/rect.hpp"

namespace geometry {

// Starts a new subpath at `to`.
struct MoveTo {
    Point to;
    friend bool operator==(const MoveTo&, const MoveTo&) = default;
};

struct LineTo {
    Point to;
    friend bool operator==(const LineTo&, const LineTo&) = default;
};

struct QuadTo {
    Point control;
    Point to;
    friend bool operator==(const QuadTo&, const QuadTo&) = default;
};

struct CurveTo {
    Point control1;
    Point control2;
    Point to;
    friend bool operator==(const CurveTo&, const CurveTo&) = default;
};

// Closes the open subpath with a straight line back to its start.
struct ClosePath {
    friend bool operator==(const ClosePath&, const ClosePath&) = default;
};

using PathElement = std::variant<MoveTo, LineTo, QuadTo, CurveTo, ClosePath>;

// Filled with the non-zero winding rule.
using Path = std::vector<PathElement>;

// The element's last point; none for ClosePath.
std::optional<Point> end_point(const PathElement& element);

// Every point of the path mapped by `transform`.
Path transformed(const Path& path, const Affine& transform);

// The box of every point the path's outline passes through; none for a path without points.
std::optional<Rect> path_bounds(const Path& path);

// The box of every point of the path, control points included.
std::optional<Rect> control_bounds(const Path& path);

// One subpath's segments in order of travel.
struct Subpath {
    std::vector<Segment> segments;
    Point start;
    bool closed = false;
};

// The path as subpaths of segments. Drawing elements with no open subpath start one at the current point
// (the origin at first); ClosePath adds a straight segment back to the start when the two differ, and
// leaves the current point at the subpath's start. A MoveTo with nothing after it gives no subpath.
std::vector<Subpath> subpaths(const Path& path);

}  // namespace geometry
