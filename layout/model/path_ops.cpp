#include "layout/model/path_ops.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "layout/model/edge_index.hpp"

namespace layout::model {
namespace {

using geometry::Point;
using geometry::Segment;
using path_boolean::Contour;
using path_boolean::Grid;
using path_boolean::PolygonSet;
using path_boolean::SetOp;

bool usable(Point p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) <= kMostPathCoordinate &&
           std::abs(p.y) <= kMostPathCoordinate;
}

bool all_points_usable(const geometry::PathElement& element) {
    return std::visit(
        [](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, geometry::ClosePath>) {
                return true;
            } else if constexpr (std::is_same_v<E, geometry::QuadTo>) {
                return usable(e.control) && usable(e.to);
            } else if constexpr (std::is_same_v<E, geometry::CurveTo>) {
                return usable(e.control1) && usable(e.control2) && usable(e.to);
            } else {
                return usable(e.to);
            }
        },
        element);
}

// Every subpath starts with MoveTo and a ClosePath closes an open subpath only; one bad point empties it.
geometry::Path clean(const geometry::Path& path) {
    geometry::Path out;
    out.reserve(path.size() + 1);
    Point current;
    Point start;
    bool open = false;
    for (const geometry::PathElement& element : path) {
        if (!all_points_usable(element)) return {};
        if (const auto* move = std::get_if<geometry::MoveTo>(&element)) {
            out.push_back(element);
            current = start = move->to;
            open = true;
            continue;
        }
        if (std::holds_alternative<geometry::ClosePath>(element)) {
            if (!open) continue;
            out.push_back(element);
            current = start;
            open = false;
            continue;
        }
        if (!open) {
            out.emplace_back(geometry::MoveTo{current});
            start = current;
            open = true;
        }
        out.push_back(element);
        current = *geometry::end_point(element);
    }
    return out;
}

struct SourceSegment {
    Segment segment;
    std::size_t input = 0;
};

struct FlatEdge {
    Point p0;
    Point p1;
    double t0 = 0.0;
    double t1 = 0.0;
    std::size_t source = 0;
};

bool is_curve(const Segment& segment) {
    return !std::holds_alternative<geometry::LineSegment>(segment);
}

double point_segment_distance(Point p, Point a, Point b, double* along = nullptr) {
    const Point d = b - a;
    const double length2 = geometry::dot(d, d);
    double u = length2 > 0.0 ? geometry::dot(p - a, d) / length2 : 0.0;
    u = std::clamp(u, 0.0, 1.0);
    if (along != nullptr) *along = u;
    return geometry::distance(p, a + d * u);
}

struct Run {
    bool matched = false;
    std::size_t source = 0;
    double t0 = 0.0;
    double t1 = 0.0;
    Point start;
    Point end;
};

// The matched edge of a result contour: where on which source segment it lies.
struct EdgeMatch {
    bool matched = false;
    std::size_t source = 0;
    double t0 = 0.0;
    double t1 = 0.0;
};

class Rebuilder {
  public:
    Rebuilder(const std::vector<SourceSegment>& sources, const std::vector<FlatEdge>& edges, double size,
              double tolerance)
        : sources_(sources), edges_(edges), index_(boxes(edges)), tolerance_(tolerance) {
        epsilon_ = std::max(std::max(size, 1e-9) * std::exp2(-22.0), 1e-9);
    }

    void add_contour(const Contour& contour, geometry::Path& out) const {
        if (contour.size() < 2) return;
        std::vector<Run> runs = runs_of(contour);
        refine_corners(runs);
        out.emplace_back(geometry::MoveTo{runs.front().start});
        for (const Run& run : runs) {
            const Segment& segment = sources_[run.source].segment;
            if (run.matched && is_curve(segment) && std::abs(run.t1 - run.t0) > 1e-9) {
                const double span = run.t1 - run.t0;
                const Point c1 = run.start + geometry::derivative(segment, run.t0) * (span / 3.0);
                const Point c2 = run.end - geometry::derivative(segment, run.t1) * (span / 3.0);
                out.emplace_back(geometry::CurveTo{c1, c2, run.end});
            } else {
                out.emplace_back(geometry::LineTo{run.end});
            }
        }
        out.emplace_back(geometry::ClosePath{});
    }

  private:
    static std::vector<geometry::Rect> boxes(const std::vector<FlatEdge>& edges) {
        std::vector<geometry::Rect> out;
        out.reserve(edges.size());
        for (const FlatEdge& e : edges) out.push_back(geometry::Rect::from_corners(e.p0, e.p1));
        return out;
    }

    EdgeMatch match(Point a, Point b) const {
        const Point mid = geometry::midpoint(a, b);
        const geometry::Rect query{mid.x - epsilon_, mid.y - epsilon_, mid.x + epsilon_, mid.y + epsilon_};
        EdgeMatch best;
        double best_distance = 0.0;
        std::size_t best_edge = 0;
        index_.query(query, [&](std::size_t i) {
            const FlatEdge& e = edges_[i];
            const double d =
                std::max({point_segment_distance(a, e.p0, e.p1), point_segment_distance(mid, e.p0, e.p1),
                          point_segment_distance(b, e.p0, e.p1)});
            if (d > epsilon_ || (best.matched && d >= best_distance)) return;
            best.matched = true;
            best_distance = d;
            best_edge = i;
        });
        if (!best.matched) return best;
        const FlatEdge& e = edges_[best_edge];
        best.source = e.source;
        if (e.p0 == e.p1) {
            best.t0 = best.t1 = e.t0;
            return best;
        }
        double ua = 0.0;
        double ub = 0.0;
        point_segment_distance(a, e.p0, e.p1, &ua);
        point_segment_distance(b, e.p0, e.p1, &ub);
        best.t0 = e.t0 + (e.t1 - e.t0) * ua;
        best.t1 = e.t0 + (e.t1 - e.t0) * ub;
        return best;
    }

    static bool continues(const EdgeMatch& before, const EdgeMatch& edge) {
        return before.matched && edge.matched && before.source == edge.source &&
               std::abs(before.t1 - edge.t0) < 1e-7 && (before.t1 - before.t0) * (edge.t1 - edge.t0) >= 0.0;
    }

    std::vector<Run> runs_of(const Contour& contour) const {
        const std::size_t n = contour.size();
        std::vector<EdgeMatch> matches(n);
        for (std::size_t i = 0; i < n; ++i) matches[i] = match(contour[i], contour[(i + 1) % n]);
        std::size_t first = 0;
        while (first < n && continues(matches[(first + n - 1) % n], matches[first])) ++first;
        if (first == n) first = 0;
        std::vector<Run> runs;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = (first + k) % n;
            const EdgeMatch& m = matches[i];
            const Point a = contour[i];
            const Point b = contour[(i + 1) % n];
            if (k > 0 && continues(matches[(i + n - 1) % n], m)) {
                runs.back().end = b;
                runs.back().t1 = m.t1;
                continue;
            }
            runs.push_back(Run{m.matched, m.source, m.t0, m.t1, a, b});
        }
        return runs;
    }

    // Where two runs on different curves meet, the corner is moved onto both curves.
    void refine_corners(std::vector<Run>& runs) const {
        if (runs.size() < 2) return;
        for (std::size_t k = 0; k < runs.size(); ++k) {
            Run& first = runs[k];
            Run& second = runs[(k + 1) % runs.size()];
            if (!first.matched || !second.matched || first.source == second.source) continue;
            const Segment& a = sources_[first.source].segment;
            const Segment& b = sources_[second.source].segment;
            double s = first.t1;
            double t = second.t0;
            bool gave_up = false;
            for (int step = 0; step < 12; ++step) {
                const Point gap = geometry::eval(a, s) - geometry::eval(b, t);
                if (geometry::length(gap) < 1e-12) break;
                const Point da = geometry::derivative(a, s);
                const Point db = geometry::derivative(b, t);
                const double det = geometry::cross(da, db);
                if (std::abs(det) <
                    std::max(geometry::length(da), 1e-12) * std::max(geometry::length(db), 1e-12) * 1e-12) {
                    gave_up = true;
                    break;
                }
                // A(s + ds) - B(t + dt) = 0 to first order: da ds - db dt = -gap.
                const double ds = geometry::cross(db, gap) / det;
                const double dt = geometry::cross(da, gap) / det;
                s = std::clamp(s + ds, 0.0, 1.0);
                t = std::clamp(t + dt, 0.0, 1.0);
            }
            if (gave_up) continue;
            const Point p = geometry::eval(a, s);
            if (geometry::distance(p, geometry::eval(b, t)) < 0.001 * tolerance_ &&
                geometry::distance(p, first.end) < 4.0 * tolerance_) {
                first.end = p;
                first.t1 = s;
                second.start = p;
                second.t0 = t;
            }
        }
    }

    const std::vector<SourceSegment>& sources_;
    const std::vector<FlatEdge>& edges_;
    BoxIndex index_;
    double tolerance_;
    double epsilon_ = 1e-9;
};

}  // namespace

double combine_tolerance(double size) {
    if (!std::isfinite(size) || !(size > 0.0)) return 0.01;
    return std::clamp(size * 0.0001, 0.0001, 0.05);
}

std::size_t flatten_piece_count(const Segment& segment, double tolerance) {
    double m = 0.0;
    if (const auto* q = std::get_if<geometry::QuadBez>(&segment)) {
        m = 2.0 * geometry::length(q->p0 - q->p1 * 2.0 + q->p2);
    } else if (const auto* c = std::get_if<geometry::CubicBez>(&segment)) {
        m = 6.0 * std::max(geometry::length(c->p0 - c->p1 * 2.0 + c->p2),
                           geometry::length(c->p1 - c->p2 * 2.0 + c->p3));
    } else {
        return 1;
    }
    if (!std::isfinite(m) || m == 0.0) return 1;
    const double n = std::ceil(1.0 / std::sqrt(8.0 * tolerance / m));
    if (!(n >= 1.0)) return 1;
    return static_cast<std::size_t>(std::min(n, static_cast<double>(kMostFlattenPieces)));
}

geometry::Path combine_paths(PathOp op, const std::vector<FilledPath>& inputs) {
    const std::size_t count = std::min(inputs.size(), kMostCombinedPaths);
    if (count == 0) return {};
    std::vector<geometry::Path> cleaned(count);
    std::optional<geometry::Rect> extent;
    for (std::size_t i = 0; i < count; ++i) {
        cleaned[i] = clean(inputs[i].path);
        if (auto box = geometry::path_bounds(cleaned[i])) extent = extent ? extent->united(*box) : *box;
    }
    const double size = extent ? std::max(extent->width(), extent->height()) : 0.0;
    const double tolerance = combine_tolerance(size);
    const Grid grid = extent ? Grid::covering(*extent) : Grid::covering({});

    std::vector<SourceSegment> sources;
    std::vector<FlatEdge> edges;
    std::vector<PolygonSet> sets;
    sets.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<Contour> contours;
        for (const geometry::Subpath& subpath : geometry::subpaths(cleaned[i])) {
            std::vector<Segment> segments = subpath.segments;
            if (segments.empty()) continue;
            const Point end = geometry::end_point(segments.back());
            if (end != subpath.start) segments.push_back(geometry::LineSegment{end, subpath.start});
            Contour points;
            for (const Segment& segment : segments) {
                const std::size_t number = sources.size();
                sources.push_back(SourceSegment{segment, i});
                const std::size_t n = flatten_piece_count(segment, tolerance);
                Point previous = geometry::start_point(segment);
                points.push_back(previous);
                for (std::size_t k = 1; k <= n; ++k) {
                    const Point p =
                        k == n ? geometry::end_point(segment)
                               : geometry::eval(segment, static_cast<double>(k) / static_cast<double>(n));
                    if (p == previous) continue;
                    edges.push_back(FlatEdge{previous, p, static_cast<double>(k - 1) / static_cast<double>(n),
                                             static_cast<double>(k) / static_cast<double>(n), number});
                    if (k < n) points.push_back(p);
                    previous = p;
                }
            }
            Contour merged;
            for (const Point& p : points) {
                if (merged.empty() || merged.back() != p) merged.push_back(p);
            }
            while (merged.size() > 1 && merged.back() == merged.front()) merged.pop_back();
            if (merged.size() >= 3) contours.push_back(std::move(merged));
        }
        sets.push_back(PolygonSet::from_contours(contours, inputs[i].fill_rule, grid));
    }

    const std::span<const PolygonSet> all(sets);
    PolygonSet result(grid);
    switch (op) {
        case PathOp::Unite:
            result = PolygonSet::unite(all);
            break;
        case PathOp::MinusFront:
            result = sets.front().combined(PolygonSet::unite(all.subspan(1)), SetOp::Difference);
            break;
        case PathOp::MinusBack:
            result = sets.back().combined(PolygonSet::unite(all.first(all.size() - 1)), SetOp::Difference);
            break;
        case PathOp::Intersect:
        case PathOp::Exclude:
            result = sets.front();
            for (std::size_t i = 1; i < sets.size(); ++i) {
                result = result.combined(sets[i], op == PathOp::Intersect ? SetOp::Intersection : SetOp::Xor);
            }
            break;
    }
    if (result.empty()) return {};

    const Rebuilder rebuilder(sources, edges, size, tolerance);
    geometry::Path out;
    for (const path_boolean::Shape& shape : result.shapes()) {
        rebuilder.add_contour(shape.outer, out);
        for (const Contour& hole : shape.holes) rebuilder.add_contour(hole, out);
    }
    return out;
}

}  // namespace layout::model
