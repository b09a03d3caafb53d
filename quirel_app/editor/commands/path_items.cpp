#include "quirel_app/editor/commands/path_items.hpp"

#include <utility>

namespace quirel_app::editor::commands {
namespace {

using geometry::Point;

// NaN compares unequal to zero, so a NaN handle counts as a curve handle.
bool is_corner(const PenPoint& p) {
    return p.handle.x == 0.0 && p.handle.y == 0.0;
}

void append_segment(geometry::Path& path, const PenPoint& p, const PenPoint& q, Point origin) {
    if (is_corner(p) && is_corner(q)) {
        path.push_back(geometry::LineTo{q.at - origin});
    } else {
        path.push_back(geometry::CurveTo{p.at + p.handle - origin, q.at - q.handle - origin, q.at - origin});
    }
}

}  // namespace

geometry::Path pen_points_to_path(std::span<const PenPoint> points, std::uint8_t closed, Point origin) {
    geometry::Path path;
    if (points.empty()) return path;
    path.push_back(geometry::MoveTo{points.front().at - origin});
    for (std::size_t i = 1; i < points.size(); ++i) append_segment(path, points[i - 1], points[i], origin);
    if (closed == 1 && points.size() >= 3) {
        append_segment(path, points.back(), points.front(), origin);
        path.push_back(geometry::ClosePath{});
    }
    return path;
}

layout::model::Item new_path_item(layout::model::Id id, const layout::model::Item& source, geometry::Path path,
                                  const layout::model::Appearance& appearance,
                                  std::optional<std::string> style) {
    layout::model::Item item;
    item.id = id;
    item.name = source.name;
    item.layer = source.layer;
    item.appearance = appearance;
    item.style = std::move(style);
    item.bounds = geometry::path_bounds(path).value_or(layout::model::Rect{});
    item.kind = layout::model::Shape{layout::model::Path{std::move(path)}};
    return item;
}

}  // namespace quirel_app::editor::commands
