#pragma once

#include <algorithm>

#include "geometry/point.hpp"

namespace geometry {

// An axis-aligned box: (x0, y0) is the top-left corner, (x1, y1) the bottom-right one, y growing downwards.
struct Rect {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;

    friend bool operator==(const Rect&, const Rect&) = default;

    // The box spanned by two corners given in any order.
    static Rect from_corners(Point a, Point b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    static Rect from_point(Point p) { return {p.x, p.y, p.x, p.y}; }

    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
    Point origin() const { return {x0, y0}; }
    Point center() const { return {(x0 + x1) * 0.5, (y0 + y1) * 0.5}; }
    bool has_area() const { return x1 > x0 && y1 > y0; }

    // Corners clockwise on screen from the top-left.
    Point top_left() const { return {x0, y0}; }
    Point top_right() const { return {x1, y0}; }
    Point bottom_right() const { return {x1, y1}; }
    Point bottom_left() const { return {x0, y1}; }

    bool contains(Point p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    bool intersects(const Rect& o) const { return o.x0 <= x1 && o.x1 >= x0 && o.y0 <= y1 && o.y1 >= y0; }

    // The smallest box holding both this box and the point.
    Rect including(Point p) const {
        return {std::min(x0, p.x), std::min(y0, p.y), std::max(x1, p.x), std::max(y1, p.y)};
    }
    Rect united(const Rect& o) const {
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    Rect translated(Point d) const { return {x0 + d.x, y0 + d.y, x1 + d.x, y1 + d.y}; }
    // Grown by `amount` on every side (shrunk when negative).
    Rect inflated(double amount) const { return {x0 - amount, y0 - amount, x1 + amount, y1 + amount}; }
};

}  // namespace geometry
