#include "text_engine/text_on_path.hpp"

namespace text_engine {

std::optional<PathPosition> nearest_point_on_path(const MeasuredPath& path, double baseline_offset,
                                                  geometry::Point point) {
    auto nearest = nearest_path_length(path.segments, point);
    if (!nearest) return std::nullopt;
    auto at = point_at_length(path, nearest->length);
    if (!at) return std::nullopt;
    geometry::Point baseline = at->point + geometry::Point{at->tangent.y, -at->tangent.x} * baseline_offset;
    return PathPosition{nearest->length, geometry::distance(point, baseline)};
}

}  // namespace text_engine
