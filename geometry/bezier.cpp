#include "geometry/bezier.hpp"

#include <algorithm>
#include <cmath>

namespace geometry {
namespace {

// Roots of a·t² + b·t + c in the open interval (0, 1).
void push_unit_roots(double a, double b, double c, std::vector<double>& out) {
    auto push = [&](double t) {
        if (t > 0.0 && t < 1.0) out.push_back(t);
    };
    constexpr double kEpsilon = 1e-12;
    const double scale = std::max({std::abs(a), std::abs(b), std::abs(c)});
    if (scale == 0.0) return;
    if (std::abs(a) <= kEpsilon * scale) {
        if (b != 0.0) push(-c / b);
        return;
    }
    const double disc = b * b - 4.0 * a * c;
    if (disc < 0.0) return;
    if (disc == 0.0) {
        push(-b / (2.0 * a));
        return;
    }
    // The stable form, avoiding cancellation between b and the root.
    const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
    push(q / a);
    if (q != 0.0) push(c / q);
}

template <typename Curve>
Rect bounds_through_extrema(const Curve& curve) {
    Rect r = Rect::from_corners(curve.start(), curve.end());
    for (double t : curve.extrema()) r = r.including(curve.eval(t));
    return r;
}

}  // namespace

Point QuadBez::eval(double t) const {
    const double mt = 1.0 - t;
    return p0 * (mt * mt) + p1 * (2.0 * mt * t) + p2 * (t * t);
}

Point QuadBez::derivative(double t) const {
    return (p1 - p0) * (2.0 * (1.0 - t)) + (p2 - p1) * (2.0 * t);
}

QuadBez QuadBez::subsegment(double t0, double t1) const {
    const Point a = eval(t0);
    const Point b = eval(t1);
    const Point control = a + derivative(t0) * ((t1 - t0) * 0.5);
    return {a, control, b};
}

std::vector<double> QuadBez::extrema() const {
    std::vector<double> out;
    // B'(t) is linear: 2(p1 - p0) + 2t(p0 - 2p1 + p2).
    const Point d0 = p1 - p0;
    const Point dd = p0 - p1 * 2.0 + p2;
    push_unit_roots(0.0, dd.x, d0.x, out);
    push_unit_roots(0.0, dd.y, d0.y, out);
    std::sort(out.begin(), out.end());
    return out;
}

Rect QuadBez::bounds() const {
    return bounds_through_extrema(*this);
}

Point CubicBez::eval(double t) const {
    const double mt = 1.0 - t;
    return p0 * (mt * mt * mt) + p1 * (3.0 * mt * mt * t) + p2 * (3.0 * mt * t * t) + p3 * (t * t * t);
}

Point CubicBez::derivative(double t) const {
    const double mt = 1.0 - t;
    return (p1 - p0) * (3.0 * mt * mt) + (p2 - p1) * (6.0 * mt * t) + (p3 - p2) * (3.0 * t * t);
}

CubicBez CubicBez::subsegment(double t0, double t1) const {
    const Point a = eval(t0);
    const Point b = eval(t1);
    const double third = (t1 - t0) / 3.0;
    return {a, a + derivative(t0) * third, b - derivative(t1) * third, b};
}

std::vector<double> CubicBez::extrema() const {
    std::vector<double> out;
    // B'(t)/3 = a·t² + b·t + c per axis.
    const Point d0 = p1 - p0;
    const Point d1 = p2 - p1;
    const Point d2 = p3 - p2;
    const Point a = d0 - d1 * 2.0 + d2;
    const Point b = (d1 - d0) * 2.0;
    push_unit_roots(a.x, b.x, d0.x, out);
    push_unit_roots(a.y, b.y, d0.y, out);
    std::sort(out.begin(), out.end());
    return out;
}

Rect CubicBez::bounds() const {
    return bounds_through_extrema(*this);
}

CubicBez to_cubic(const QuadBez& q) {
    constexpr double kTwoThirds = 2.0 / 3.0;
    return {q.p0, q.p0 + (q.p1 - q.p0) * kTwoThirds, q.p2 + (q.p1 - q.p2) * kTwoThirds, q.p2};
}

Point eval(const Segment& s, double t) {
    return std::visit([t](const auto& seg) { return seg.eval(t); }, s);
}
Point derivative(const Segment& s, double t) {
    return std::visit([t](const auto& seg) { return seg.derivative(t); }, s);
}
Rect bounds(const Segment& s) {
    return std::visit([](const auto& seg) { return seg.bounds(); }, s);
}
Point start_point(const Segment& s) {
    return std::visit([](const auto& seg) { return seg.start(); }, s);
}
Point end_point(const Segment& s) {
    return std::visit([](const auto& seg) { return seg.end(); }, s);
}

}  // namespace geometry
