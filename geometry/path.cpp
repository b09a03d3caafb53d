#include "geometry/path.hpp"

namespace geometry {
namespace {

template <typename... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <typename... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

}  // namespace

std::optional<Point> end_point(const PathElement& element) {
    return std::visit(Overloaded{
                          [](const ClosePath&) -> std::optional<Point> { return std::nullopt; },
                          [](const auto& e) -> std::optional<Point> { return e.to; },
                      },
                      element);
}

Path transformed(const Path& path, const Affine& m) {
    Path out;
    out.reserve(path.size());
    for (const PathElement& element : path) {
        out.push_back(std::visit(Overloaded{
                                     [&](const MoveTo& e) -> PathElement { return MoveTo{m(e.to)}; },
                                     [&](const LineTo& e) -> PathElement { return LineTo{m(e.to)}; },
                                     [&](const QuadTo& e) -> PathElement {
                                         return QuadTo{m(e.control), m(e.to)};
                                     },
                                     [&](const CurveTo& e) -> PathElement {
                                         return CurveTo{m(e.control1), m(e.control2), m(e.to)};
                                     },
                                     [](const ClosePath& e) -> PathElement { return e; },
                                 },
                                 element));
    }
    return out;
}

std::vector<Subpath> subpaths(const Path& path) {
    std::vector<Subpath> out;
    Point current;
    bool open = false;
    auto begin_if_needed = [&] {
        if (!open) {
            out.push_back(Subpath{{}, current, false});
            open = true;
        }
    };
    auto finish_empty = [&] {
        if (open && out.back().segments.empty()) out.pop_back();
        open = false;
    };
    for (const PathElement& element : path) {
        std::visit(Overloaded{
                       [&](const MoveTo& e) {
                           finish_empty();
                           current = e.to;
                       },
                       [&](const LineTo& e) {
                           begin_if_needed();
                           out.back().segments.push_back(LineSegment{current, e.to});
                           current = e.to;
                       },
                       [&](const QuadTo& e) {
                           begin_if_needed();
                           out.back().segments.push_back(QuadBez{current, e.control, e.to});
                           current = e.to;
                       },
                       [&](const CurveTo& e) {
                           begin_if_needed();
                           out.back().segments.push_back(CubicBez{current, e.control1, e.control2, e.to});
                           current = e.to;
                       },
                       [&](const ClosePath&) {
                           if (!open) return;
                           Subpath& sub = out.back();
                           if (current != sub.start) sub.segments.push_back(LineSegment{current, sub.start});
                           sub.closed = true;
                           current = sub.start;
                           if (sub.segments.empty()) out.pop_back();
                           open = false;
                       },
                   },
                   element);
    }
    finish_empty();
    return out;
}

std::optional<Rect> path_bounds(const Path& path) {
    std::optional<Rect> out;
    auto add = [&](const Rect& r) { out = out ? out->united(r) : r; };
    Point current;
    Point start;
    for (const PathElement& element : path) {
        std::visit(Overloaded{
                       [&](const MoveTo& e) {
                           add(Rect::from_point(e.to));
                           current = e.to;
                           start = e.to;
                       },
                       [&](const LineTo& e) {
                           add(LineSegment{current, e.to}.bounds());
                           current = e.to;
                       },
                       [&](const QuadTo& e) {
                           add(QuadBez{current, e.control, e.to}.bounds());
                           current = e.to;
                       },
                       [&](const CurveTo& e) {
                           add(CubicBez{current, e.control1, e.control2, e.to}.bounds());
                           current = e.to;
                       },
                       [&](const ClosePath&) { current = start; },
                   },
                   element);
    }
    return out;
}

std::optional<Rect> control_bounds(const Path& path) {
    std::optional<Rect> out;
    auto add = [&](Point p) { out = out ? out->including(p) : Rect::from_point(p); };
    for (const PathElement& element : path) {
        std::visit(Overloaded{
                       [&](const QuadTo& e) {
                           add(e.control);
                           add(e.to);
                       },
                       [&](const CurveTo& e) {
                           add(e.control1);
                           add(e.control2);
                           add(e.to);
                       },
                       [](const ClosePath&) {},
                       [&](const auto& e) { add(e.to); },
                   },
                   element);
    }
    return out;
}

}  // namespace geometry
