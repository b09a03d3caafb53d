#pragma once

#include <optional>

#include "geometry/point.hpp"
#include "geometry/rect.hpp"

namespace geometry {

// x' = a·x + c·y + e, y' = b·x + d·y + f.
struct Affine {
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double e = 0.0;
    double f = 0.0;

    friend bool operator==(const Affine&, const Affine&) = default;

    static Affine identity() { return {}; }
    static Affine translate(double dx, double dy) { return {1.0, 0.0, 0.0, 1.0, dx, dy}; }
    static Affine scale(double sx, double sy) { return {sx, 0.0, 0.0, sy, 0.0, 0.0}; }
    // Turns by `radians`; with y growing downwards a positive angle turns clockwise on screen.
    static Affine rotate(double radians);

    bool is_identity() const { return *this == Affine{}; }
    double determinant() const { return a * d - b * c; }

    Point apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // The linear part only: for vectors, which translation does not move.
    Point apply_vector(Point v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Point operator()(Point p) const { return apply(p); }

    // The bounding box of the mapped box.
    Rect apply(const Rect& r) const;

    // None when the map is singular or its inverse would not be finite.
    std::optional<Affine> inverse() const;
};

// (lhs * rhs) maps a point by rhs first, then by lhs.
Affine operator*(const Affine& lhs, const Affine& rhs);

}  // namespace geometry
