#include "text_engine/path_measure.hpp"

#include <algorithm>
#include <cmath>
#include <compare>

#include "text_engine/segment_length.hpp"

namespace text_engine {
namespace {

constexpr double kAccuracy = 0.01;
constexpr double kTangentStep = 0.0001;

std::optional<PathPoint> lookup(const MeasuredPath& path, double s) {
    const MeasuredSegment* found = nullptr;
    for (const auto& seg : path.segments) {
        if (seg.start <= s && s <= seg.start + seg.length) {
            found = &seg;
            break;
        }
    }
    if (found == nullptr) {
        if (path.segments.empty() || !(s >= 0.0 && s <= path.total_length + 1e-6)) return std::nullopt;
        found = &path.segments.back();
    }
    double u = std::clamp(s - found->start, 0.0, found->length);
    double t = inverse_arc_length(found->segment, u, kAccuracy);
    geometry::Point p = geometry::eval(found->segment, t);
    geometry::Point d = geometry::eval(found->segment, std::min(t + kTangentStep, 1.0)) -
                        geometry::eval(found->segment, std::max(t - kTangentStep, 0.0));
    double len = geometry::length(d);
    geometry::Point tangent = len < 1e-12 ? geometry::Point{1.0, 0.0} : d / len;
    return PathPoint{p, tangent};
}

}  // namespace

MeasuredPath measure_path(const geometry::Path& elements) {
    MeasuredPath out;
    geometry::Point current;
    geometry::Point subpath_start;
    if (!elements.empty()) {
        if (auto first = geometry::end_point(elements.front())) current = subpath_start = *first;
    }
    auto add = [&](geometry::Segment segment) {
        double length = arc_length(segment, kAccuracy);
        if (!(length > 1e-9)) return;
        out.segments.push_back({segment, out.total_length, length});
        out.total_length += length;
    };
    for (const auto& element : elements) {
        if (const auto* m = std::get_if<geometry::MoveTo>(&element)) {
            current = subpath_start = m->to;
        } else if (const auto* l = std::get_if<geometry::LineTo>(&element)) {
            add(geometry::LineSegment{current, l->to});
            current = l->to;
        } else if (const auto* q = std::get_if<geometry::QuadTo>(&element)) {
            add(geometry::QuadBez{current, q->control, q->to});
            current = q->to;
        } else if (const auto* c = std::get_if<geometry::CurveTo>(&element)) {
            add(geometry::CubicBez{current, c->control1, c->control2, c->to});
            current = c->to;
        } else {
            if (current != subpath_start) add(geometry::LineSegment{current, subpath_start});
            current = subpath_start;
        }
    }
    return out;
}

std::optional<PathPoint> point_at_length(const MeasuredPath& path, double distance) {
    if (path.segments.empty() || std::isnan(distance)) return std::nullopt;
    if (distance < 0.0) {
        auto at = lookup(path, 0.0);
        if (!at) return std::nullopt;
        return PathPoint{at->point + at->tangent * distance, at->tangent};
    }
    if (distance > path.total_length) {
        auto at = lookup(path, path.total_length);
        if (!at) return std::nullopt;
        return PathPoint{at->point + at->tangent * (distance - path.total_length), at->tangent};
    }
    return lookup(path, distance);
}

std::optional<PathPosition> nearest_path_length(const std::vector<MeasuredSegment>& segments,
                                                geometry::Point point) {
    std::optional<PathPosition> best;
    for (const auto& seg : segments) {
        NearestOnSegment nearest = nearest_on_segment(seg.segment, point);
        double distance = std::sqrt(nearest.distance_squared);
        double along = std::min(arc_length(subsegment(seg.segment, 0.0, nearest.t), kAccuracy), seg.length);
        PathPosition candidate{seg.start + along, distance};
        if (!best || std::strong_order(candidate.distance, best->distance) < 0) best = candidate;
    }
    return best;
}

}  // namespace text_engine
