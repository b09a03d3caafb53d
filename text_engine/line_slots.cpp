#include "text_engine/line_slots.hpp"

#include <algorithm>
#include <cmath>
#include <compare>
#include <optional>

namespace text_engine {
namespace {

using Interval = std::pair<double, double>;

void intersect(std::vector<Interval>& free, const std::vector<Interval>& inside) {
    std::vector<Interval> out;
    for (const auto& a : free) {
        for (const auto& b : inside) {
            double lo = std::max(a.first, b.first);
            double hi = std::min(a.second, b.second);
            if (hi > lo) out.emplace_back(lo, hi);
        }
    }
    free = std::move(out);
}

void subtract(std::vector<Interval>& free, Interval cut) {
    std::vector<Interval> out;
    for (const auto& a : free) {
        if (a.second <= cut.first || a.first >= cut.second) {
            out.push_back(a);
            continue;
        }
        if (cut.first > a.first) out.emplace_back(a.first, cut.first);
        if (a.second > cut.second) out.emplace_back(cut.second, a.second);
    }
    free = std::move(out);
}

LineSlot compute_slot(const LineSlots& slots, LayoutCursor cursor, std::uint64_t s) {
    LineSlot none;
    if (slots.regions == nullptr) return none;
    const auto& regions = *slots.regions;
    const LineMetrics& m = s < slots.metrics.size() ? slots.metrics[s] : slots.defaults;
    double ascent = m.ascent;
    double descent = m.descent;
    double height = m.line_height;
    double extra = s == 0 ? slots.space_before : 0.0;
    double default_step = std::max(height * 0.25, 1.0);
    for (std::uint64_t k = cursor.region; k < regions.size(); ++k) {
        const TextRegion& region = regions[k];
        bool positioned = k == cursor.region && cursor.has_position != 0;
        double e = positioned ? cursor.y + height + extra : region.top + ascent;
        double step = default_step;
        if (slots.align_to_grid && region.baseline_grid) {
            double g0 = region.baseline_grid->offset;
            double g = region.baseline_grid->increment;
            if (std::isfinite(g0) && std::isfinite(g) && g >= 1.0) {
                e = std::max(std::ceil((e - g0) / g - 0.001), 0.0) * g + g0;
                step = g;
            }
        }
        double bottom = region.bottom;
        for (int attempt = 0; attempt < 20000; ++attempt) {
            if (e + step == e || !std::isfinite(e + descent) || e + descent > bottom + 0.01) break;
            double t = e - ascent;
            double b = e + descent;
            std::vector<Interval> free{{region.x0, region.x1}};
            if (region.shape_polygon) {
                for (double y : {t + 0.01, (t + b) / 2.0, b - 0.01})
                    intersect(free, scanline_spans(*region.shape_polygon, y));
            }
            for (const auto& wrap : region.wrap_polygons) {
                if (auto extent = wrap_extent(wrap, t, b)) subtract(free, *extent);
            }
            const Interval* widest = nullptr;
            for (const auto& f : free) {
                if (widest == nullptr || f.second - f.first >= widest->second - widest->first) widest = &f;
            }
            if (widest != nullptr && static_cast<float>(widest->second - widest->first) >= slots.min_width) {
                return LineSlot{true, k, static_cast<float>(widest->first),
                                static_cast<float>(widest->second), static_cast<float>(e)};
            }
            if (std::isinf(bottom) && e - region.top > 1000000.0) return none;
            e += step;
        }
    }
    return none;
}

}  // namespace

std::optional<Interval> wrap_extent(const Polygon& polygon, double top, double bottom) {
    double lo = INFINITY;
    double hi = -INFINITY;
    auto take = [&](double x) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    };
    for (const auto& s : polygon) {
        double ymin = std::min(s.y0, s.y1);
        double ymax = std::max(s.y0, s.y1);
        if (ymax < top || ymin > bottom) continue;
        double dy = s.y1 - s.y0;
        if (std::fabs(dy) < 1e-9) {
            take(s.x0);
            take(s.x1);
            continue;
        }
        double ya = std::max(ymin, top);
        double yb = std::min(ymax, bottom);
        take(s.x0 + (s.x1 - s.x0) * (ya - s.y0) / dy);
        take(s.x0 + (s.x1 - s.x0) * (yb - s.y0) / dy);
    }
    for (double y : {top + 0.01, (top + bottom) / 2.0, bottom - 0.01}) {
        for (const auto& [a, b] : scanline_spans(polygon, y)) {
            take(a);
            take(b);
        }
    }
    if (!(lo <= hi)) return std::nullopt;
    return Interval{lo, hi};
}

LineSlot line_slot(LineSlots& slots, std::uint64_t n) {
    while (slots.cache.size() <= n) {
        if (!slots.cache.empty() && !slots.cache.back().found) return LineSlot{};
        std::uint64_t s = slots.cache.size();
        LayoutCursor cursor = s == 0 ? slots.start : slots.cursor_after.back();
        if (slots.forced_break && s == slots.forced_line && cursor.has_position != 0) {
            cursor.has_position = 0;
            cursor.region += 1;
        }
        LineSlot slot = compute_slot(slots, cursor, s);
        slots.cache.push_back(slot);
        LayoutCursor after = cursor;
        if (slot.found) after = LayoutCursor{1, slot.baseline, slot.region, 0.0f};
        slots.cursor_after.push_back(after);
    }
    return slots.cache[n];
}

std::vector<std::pair<double, double>> scanline_spans(const Polygon& polygon, double y) {
    struct Crossing {
        double x;
        int direction;
    };
    std::vector<Crossing> crossings;
    for (const auto& s : polygon) {
        double lo = std::min(s.y0, s.y1);
        double hi = std::max(s.y0, s.y1);
        if (!(y >= lo && y < hi)) continue;
        double x = s.x0 + (s.x1 - s.x0) * (y - s.y0) / (s.y1 - s.y0);
        crossings.push_back({x, s.y0 < s.y1 ? 1 : -1});
    }
    std::stable_sort(crossings.begin(), crossings.end(),
                     [](const Crossing& a, const Crossing& b) { return std::strong_order(a.x, b.x) < 0; });
    std::vector<std::pair<double, double>> out;
    int winding = 0;
    double start = 0.0;
    for (const auto& c : crossings) {
        int before = winding;
        winding += c.direction;
        if (before == 0 && winding != 0) start = c.x;
        if (before != 0 && winding == 0) out.emplace_back(start, c.x);
    }
    return out;
}

}  // namespace text_engine
