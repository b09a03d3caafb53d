#include "layout/model/frame_shape.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace layout::model {
namespace {

using geometry::ClosePath;
using geometry::CurveTo;
using geometry::LineTo;
using geometry::MoveTo;

constexpr double kPi = std::numbers::pi;
constexpr double kArcTolerance = 0.1;
constexpr double kMaxArcs = 256.0;

// Arcs for a full turn of an ellipse whose larger radius is `radius`: enough to stay within the tolerance,
// at least 4.
double full_turn_arcs(double radius) {
    const double n = std::ceil(std::max(3.999999, std::pow(1.1163 * radius / kArcTolerance, 1.0 / 6.0)));
    // Overflowing sizes would ask for endless arcs; a radius within the world limit needs about 12.
    return std::isfinite(n) ? std::min(n, kMaxArcs) : 4.0;
}

// Cubic arcs of an ellipse around `center` with radius `a` along `u` and `b` along `v` (u turned a quarter
// clockwise on the page), from angle `from` sweeping `sweep` in `count` equal pieces.
void append_arcs(geometry::Path& path, Point center, Point u, Point v, double a, double b, double from,
                 double sweep, int count) {
    auto at = [&](double t) { return center + u * (a * std::cos(t)) + v * (b * std::sin(t)); };
    auto tangent = [&](double t) { return u * (-a * std::sin(t)) + v * (b * std::cos(t)); };
    const double step = sweep / count;
    const double k = 4.0 / 3.0 * std::tan(step / 4.0);
    for (int i = 0; i < count; ++i) {
        const double t0 = from + step * i;
        const double t1 = from + step * (i + 1);
        path.push_back(CurveTo{at(t0) + tangent(t0) * k, at(t1) - tangent(t1) * k, at(t1)});
    }
}

geometry::Path rectangle(const Rect& r, double corner_radius) {
    if (!(corner_radius > 0.0)) {
        return {MoveTo{{r.x0, r.y0}}, LineTo{{r.x1, r.y0}}, LineTo{{r.x1, r.y1}}, LineTo{{r.x0, r.y1}},
                ClosePath{}};
    }
    const Rect box = Rect::from_corners({r.x0, r.y0}, {r.x1, r.y1});
    const double ex = (r.x1 - r.x0) / 2.0;
    const double ey = (r.y1 - r.y0) / 2.0;
    const double radius =
        std::min(std::abs(std::min({corner_radius, ex, ey})), std::min(box.width(), box.height()) / 2.0);
    const int arcs = static_cast<int>(std::ceil(full_turn_arcs(radius) / 4.0));
    const Point u{1.0, 0.0};
    const Point v{0.0, 1.0};
    geometry::Path path;
    path.push_back(MoveTo{{box.x0, box.y0 + radius}});
    append_arcs(path, {box.x0 + radius, box.y0 + radius}, u, v, radius, radius, kPi, kPi / 2, arcs);
    path.push_back(LineTo{{box.x1 - radius, box.y0}});
    append_arcs(path, {box.x1 - radius, box.y0 + radius}, u, v, radius, radius, 3 * kPi / 2, kPi / 2, arcs);
    path.push_back(LineTo{{box.x1, box.y1 - radius}});
    append_arcs(path, {box.x1 - radius, box.y1 - radius}, u, v, radius, radius, 0.0, kPi / 2, arcs);
    path.push_back(LineTo{{box.x0 + radius, box.y1}});
    append_arcs(path, {box.x0 + radius, box.y1 - radius}, u, v, radius, radius, kPi / 2, kPi / 2, arcs);
    path.push_back(ClosePath{});
    return path;
}

geometry::Path ellipse(const Rect& r) {
    const Point center{(r.x0 + r.x1) / 2.0, (r.y0 + r.y1) / 2.0};
    const double rx = std::abs((r.x1 - r.x0) / 2.0);
    const double ry = std::abs((r.y1 - r.y0) / 2.0);
    // The larger radius lies along angle 0.
    const bool horizontal = rx >= ry;
    const Point u = horizontal ? Point{1.0, 0.0} : Point{0.0, 1.0};
    const Point v = horizontal ? Point{0.0, 1.0} : Point{-1.0, 0.0};
    const double a = horizontal ? rx : ry;
    const double b = horizontal ? ry : rx;
    const int arcs = static_cast<int>(full_turn_arcs(a));
    const Point start = center + u * a;
    geometry::Path path{MoveTo{start}};
    append_arcs(path, center, u, v, a, b, 0.0, 2 * kPi, arcs);
    // End exactly where the outline began.
    std::get<CurveTo>(path.back()).to = start;
    return path;
}

geometry::Path polygon(const Rect& r, const Polygon& shape) {
    const int sides = std::clamp<int>(shape.sides, 3, 100);
    const double inset = std::isnan(shape.star_inset) ? 0.0 : std::clamp(shape.star_inset, 0.0, 0.99);
    const bool star = inset > 0.0;
    const int count = star ? sides * 2 : sides;
    const double cx = (r.x0 + r.x1) / 2.0;
    const double cy = (r.y0 + r.y1) / 2.0;
    const double ex = (r.x1 - r.x0) / 2.0;
    const double ey = (r.y1 - r.y0) / 2.0;
    geometry::Path path;
    for (int i = 0; i < count; ++i) {
        const double angle = i * 2.0 * kPi / count - kPi / 2.0;
        const double k = star && i % 2 == 1 ? 1.0 - inset : 1.0;
        const Point p{cx + std::cos(angle) * ex * k, cy + std::sin(angle) * ey * k};
        if (i == 0) {
            path.push_back(MoveTo{p});
        } else {
            path.push_back(LineTo{p});
        }
    }
    path.push_back(ClosePath{});
    return path;
}

template <typename... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <typename... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

}  // namespace

geometry::Path frame_shape_path(const std::optional<Shape>& shape, const Rect& bounds, double corner_radius) {
    if (!shape) return rectangle(bounds, corner_radius);
    return std::visit(
        Overloaded{
            [&](const Rectangle&) { return rectangle(bounds, corner_radius); },
            [&](const Ellipse&) { return ellipse(bounds); },
            [&](const Polygon& p) { return polygon(bounds, p); },
            [&](const Line&) {
                return geometry::Path{MoveTo{{bounds.x0, bounds.y0}}, LineTo{{bounds.x1, bounds.y1}}};
            },
            [&](const Path& p) { return p.elements; },
        },
        *shape);
}

}  // namespace layout::model
