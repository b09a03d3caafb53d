#include "layout/scene/path_tools.hpp"

#include <variant>

namespace layout::scene {

using namespace geometry;

Path reversed_subpaths(const Path& path) {
    Path out;
    for (const Subpath& sub : subpaths(path)) {
        if (sub.segments.empty()) continue;
        out.push_back(MoveTo{end_point(sub.segments.back())});
        for (auto it = sub.segments.rbegin(); it != sub.segments.rend(); ++it) {
            std::visit(
                [&out](const auto& s) {
                    using T = std::decay_t<decltype(s)>;
                    if constexpr (std::is_same_v<T, LineSegment>) {
                        out.push_back(LineTo{s.p0});
                    } else if constexpr (std::is_same_v<T, QuadBez>) {
                        out.push_back(QuadTo{s.p1, s.p0});
                    } else {
                        out.push_back(CurveTo{s.p2, s.p1, s.p0});
                    }
                },
                *it);
        }
        if (sub.closed) out.push_back(ClosePath{});
    }
    return out;
}

Path rectangle_path(const Rect& r) {
    return {MoveTo{{r.x0, r.y0}}, LineTo{{r.x1, r.y0}}, LineTo{{r.x1, r.y1}}, LineTo{{r.x0, r.y1}},
            ClosePath{}};
}

}  // namespace layout::scene
