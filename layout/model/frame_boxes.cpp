#include "layout/model/frame_boxes.hpp"

#include <algorithm>
#include <cmath>

#include "layout/model/frame_shape.hpp"

namespace layout::model {
namespace {

double limited(double value, double low, double high) {
    if (std::isnan(value)) return 0.0;
    return std::clamp(value, low, high);
}

double far_edge(double far, double near) {
    if (std::isnan(near)) return far;
    return std::max(far, near);
}

}  // namespace

std::vector<FrameLookupEntry> chain_text_frames(const FrameLookup& lookup, const std::vector<Id>& frames) {
    std::vector<FrameLookupEntry> out;
    const std::size_t count = std::min(frames.size(), kMostChainFrames);
    for (std::size_t i = 0; i < count; ++i) {
        const auto it = lookup.find(frames[i]);
        if (it == lookup.end() || it->second.item == nullptr) continue;
        const Item& item = *it->second.item;
        if (as_text_frame(item) == nullptr || item.hidden) continue;
        out.push_back(it->second);
    }
    return out;
}

Rect content_rect(const Rect& bounds, const Insets& inset) {
    const double x0 = bounds.x0 + inset.left;
    const double y0 = bounds.y0 + inset.top;
    return {x0, y0, far_edge(bounds.x1 - inset.right, x0), far_edge(bounds.y1 - inset.bottom, y0)};
}

geometry::Path reversed_path(const geometry::Path& path) {
    geometry::Path out;
    out.reserve(path.size() + 1);
    for (const geometry::Subpath& subpath : geometry::subpaths(path)) {
        const auto& segments = subpath.segments;
        if (segments.empty()) continue;
        out.emplace_back(geometry::MoveTo{geometry::end_point(segments.back())});
        for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
            std::visit(
                [&](const auto& s) {
                    using S = std::decay_t<decltype(s)>;
                    if constexpr (std::is_same_v<S, geometry::LineSegment>) {
                        out.emplace_back(geometry::LineTo{s.p0});
                    } else if constexpr (std::is_same_v<S, geometry::QuadBez>) {
                        out.emplace_back(geometry::QuadTo{s.p1, s.p0});
                    } else {
                        out.emplace_back(geometry::CurveTo{s.p2, s.p1, s.p0});
                    }
                },
                *it);
        }
        if (subpath.closed) out.emplace_back(geometry::ClosePath{});
    }
    return out;
}

TextPathPlacement text_path_placement(const Item& item, const PathText& path) {
    TextPathPlacement placement;
    placement.outline =
        geometry::transformed(frame_shape_path(item.frame_shape, item.bounds, 0.0), item.transform);
    if (path.flip) placement.outline = reversed_path(placement.outline);
    placement.start = limited(path.start, 0.0, 1.0);
    placement.shift = limited(path.shift, -1000.0, 1000.0);
    return placement;
}

}  // namespace layout::model
