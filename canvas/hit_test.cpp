#include "canvas/hit_test.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <variant>
#include <vector>

#include "layout/model/item_lookup.hpp"
#include "layout/model/templates.hpp"
#include "layout/scene/item_scene.hpp"

namespace canvas {

namespace model = layout::model;

namespace {

struct Span {
    double min;
    double max;
};

Span normalized(double start, double length) {
    return {std::min(start, start + length), std::max(start, start + length)};
}

double outside_by(Span s, double v) {
    return std::max({s.min - v, 0.0, v - s.max});
}

bool is_line(const model::Item& item) {
    const auto* shape = std::get_if<model::Shape>(&item.kind);
    return shape != nullptr && std::holds_alternative<model::Line>(*shape);
}

double distance_to_segment(geometry::Point q, geometry::Point p0, geometry::Point p1) {
    const double vx = p1.x - p0.x;
    const double vy = p1.y - p0.y;
    const double length_sq = vx * vx + vy * vy;
    if (length_sq < kSingularDeterminant) return std::hypot(q.x - p0.x, q.y - p0.y);
    const double t = std::clamp(((q.x - p0.x) * vx + (q.y - p0.y) * vy) / length_sq, 0.0, 1.0);
    return std::hypot(q.x - (p0.x + t * vx), q.y - (p0.y + t * vy));
}

// The nearest of pages, the first of equally near ones. The nearest is no farther than the least sum of
// a page's distances along the axes: only pages whose larger distance along an axis is within it need
// their distance, which most of a long document's pages do not.
template <typename Pages>
const PagePlacement* nearest_of(const Pages& pages, double x, double y, const PagePlacement* best,
                                double& best_distance) {
    constexpr double kRoundingRoom = 1.0 + 1e-9;
    double within = std::numeric_limits<double>::infinity();
    for (const PagePlacement& p : pages)
        within = std::fmin(
            within, outside_by(normalized(p.x, p.width), x) + outside_by(normalized(p.y, p.height), y));
    for (const PagePlacement& p : pages) {
        const double dx = outside_by(normalized(p.x, p.width), x);
        const double dy = outside_by(normalized(p.y, p.height), y);
        if (!std::isnan(dx) && !std::isnan(dy) && std::max(dx, dy) > within * kRoundingRoom) continue;
        const double d = std::hypot(dx, dy);
        // The total order puts NaN last, so a page at a NaN distance never beats a number.
        if (best == nullptr || std::strong_order(d, best_distance) < 0) {
            best = &p;
            best_distance = d;
        }
    }
    return best;
}

double distance_to_box(const geometry::Rect& box, double x, double y) {
    return std::hypot(outside_by({box.x0, box.x1}, x), outside_by({box.y0, box.y1}, y));
}

// With every coordinate a number, only chunks no farther than the nearest page of the nearest chunk can
// hold the nearest page; they are looked at in order, so ties still go to the first page.
PagePlacement nearest_page(const layout::scene::PagePlacements& placements, double x, double y) {
    const std::span<const layout::scene::PlacementChunk> chunks = placements.chunks();
    const bool finite = std::isfinite(x) && std::isfinite(y) &&
                        std::ranges::all_of(chunks, &layout::scene::PlacementChunk::finite);
    double best_distance = 0.0;
    if (!finite) return *nearest_of(placements, x, y, nullptr, best_distance);
    std::vector<double> reach(chunks.size());
    std::size_t closest = 0;
    for (std::size_t c = 0; c < chunks.size(); ++c) {
        reach[c] = distance_to_box(chunks[c].box, x, y);
        if (reach[c] < reach[closest]) closest = c;
    }
    const auto& list = placements.list();
    (void)nearest_of(list.chunk(closest), x, y, nullptr, best_distance);
    // Room for the rounding of the distances, which may not keep the order of the exact ones.
    const double bound = best_distance * (1.0 + 1e-9);
    const PagePlacement* best = nullptr;
    best_distance = 0.0;
    for (std::size_t c = 0; c < chunks.size(); ++c)
        if (reach[c] <= bound) best = nearest_of(list.chunk(c), x, y, best, best_distance);
    return *best;
}

}  // namespace

std::optional<PagePlacement> page_at_point(const layout::scene::PagePlacements& placements, double x,
                                           double y) {
    const std::span<const layout::scene::PlacementChunk> chunks = placements.chunks();
    const auto& list = placements.list();
    // A chunk's box holds each of its pages, so a chunk whose box misses the point holds none that has it.
    for (std::size_t c = 0; c < chunks.size(); ++c) {
        const geometry::Rect& box = chunks[c].box;
        if (chunks[c].finite && !(box.x0 <= x && x < box.x1 && box.y0 <= y && y < box.y1)) continue;
        for (const PagePlacement& p : list.chunk(c)) {
            const Span sx = normalized(p.x, p.width);
            const Span sy = normalized(p.y, p.height);
            if (sx.min <= x && x < sx.max && sy.min <= y && y < sy.max) return p;
        }
    }
    if (placements.empty()) return std::nullopt;
    if (placements.size() == 1) return placements.front();
    return nearest_page(placements, x, y);
}

std::optional<geometry::Affine> invert_transform(const geometry::Affine& t) {
    const double det = t.determinant();
    if (!(std::abs(det) > kSingularDeterminant)) return std::nullopt;
    return geometry::Affine{t.d / det,
                            -t.b / det,
                            -t.c / det,
                            t.a / det,
                            (t.c * t.f - t.d * t.e) / det,
                            (t.b * t.e - t.a * t.f) / det};
}

bool item_hit_test(const model::Item& item, double x, double y, double tolerance) {
    const auto inverse = invert_transform(item.transform);
    if (!inverse) return false;
    const geometry::Point q = inverse->apply(geometry::Point{x, y});
    const geometry::Rect& b = item.bounds;
    if (is_line(item)) return distance_to_segment(q, {b.x0, b.y0}, {b.x1, b.y1}) <= tolerance;
    return b.x0 - tolerance <= q.x && q.x < b.x1 + tolerance && b.y0 - tolerance <= q.y &&
           q.y < b.y1 + tolerance;
}

std::vector<const model::Item*> page_items_topmost_first(const model::Document& document, std::size_t page,
                                                         bool include_templates) {
    std::vector<model::PageDisplayItem> entries = model::page_display_items(document, page);
    if (entries.size() > 1) layout::scene::sort_items_by_layer(entries, document);
    std::vector<const model::Item*> out;
    out.reserve(entries.size());
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!include_templates && std::holds_alternative<model::TemplateSource>(it->source)) continue;
        const model::Item& item = *it->item;
        if (item.hidden || item.locked) continue;
        const model::Layer* layer = model::find_layer(document, item.layer);
        if (layer != nullptr && (!layer->visible || layer->locked)) continue;
        out.push_back(&item);
    }
    return out;
}

}  // namespace canvas
