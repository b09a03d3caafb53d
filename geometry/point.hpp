#pragma once

#include <cmath>

namespace geometry {

// A point or a vector in a y-down coordinate space, in points.
struct Point {
    double x = 0.0;
    double y = 0.0;

    friend bool operator==(const Point&, const Point&) = default;

    Point& operator+=(Point o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Point& operator-=(Point o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
};

inline Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
inline Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
inline Point operator-(Point a) {
    return {-a.x, -a.y};
}
inline Point operator*(Point a, double s) {
    return {a.x * s, a.y * s};
}
inline Point operator*(double s, Point a) {
    return {a.x * s, a.y * s};
}
inline Point operator/(Point a, double s) {
    return {a.x / s, a.y / s};
}

inline double dot(Point a, Point b) {
    return a.x * b.x + a.y * b.y;
}
inline double cross(Point a, Point b) {
    return a.x * b.y - a.y * b.x;
}
inline double length(Point a) {
    return std::hypot(a.x, a.y);
}
inline double distance(Point a, Point b) {
    return length(b - a);
}
inline Point lerp(Point a, Point b, double t) {
    return a + (b - a) * t;
}
inline Point midpoint(Point a, Point b) {
    return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
}

}  // namespace geometry
