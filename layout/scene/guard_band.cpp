#include "layout/scene/guard_band.hpp"

#include "geometry/flatten.hpp"

namespace layout::scene {

using namespace geometry;

namespace {

// One Sutherland–Hodgman pass against the half-plane where `inside` holds.
template <typename Inside, typename Cross>
std::vector<Point> clip_edge(const std::vector<Point>& in, Inside inside, Cross cross) {
    std::vector<Point> out;
    if (in.empty()) return out;
    Point prev = in.back();
    bool prev_in = inside(prev);
    for (const Point& p : in) {
        const bool now_in = inside(p);
        if (now_in != prev_in) out.push_back(cross(prev, p));
        if (now_in) out.push_back(p);
        prev = p;
        prev_in = now_in;
    }
    return out;
}

}  // namespace

Path clip_to_guard(const Path& device_path, const Rect& guard, double tolerance) {
    Path out;
    for (const Polyline& line : flatten(device_path, tolerance)) {
        std::vector<Point> poly = line.points;
        const auto at_x = [](Point a, Point b, double x) {
            const double t = (x - a.x) / (b.x - a.x);
            return Point{x, a.y + (b.y - a.y) * t};
        };
        const auto at_y = [](Point a, Point b, double y) {
            const double t = (y - a.y) / (b.y - a.y);
            return Point{a.x + (b.x - a.x) * t, y};
        };
        poly = clip_edge(
            poly, [&](Point p) { return p.x >= guard.x0; },
            [&](Point a, Point b) { return at_x(a, b, guard.x0); });
        poly = clip_edge(
            poly, [&](Point p) { return p.x <= guard.x1; },
            [&](Point a, Point b) { return at_x(a, b, guard.x1); });
        poly = clip_edge(
            poly, [&](Point p) { return p.y >= guard.y0; },
            [&](Point a, Point b) { return at_y(a, b, guard.y0); });
        poly = clip_edge(
            poly, [&](Point p) { return p.y <= guard.y1; },
            [&](Point a, Point b) { return at_y(a, b, guard.y1); });
        if (poly.size() < 3) continue;
        out.push_back(MoveTo{poly[0]});
        for (std::size_t i = 1; i < poly.size(); ++i) out.push_back(LineTo{poly[i]});
        out.push_back(ClosePath{});
    }
    return out;
}

}  // namespace layout::scene
