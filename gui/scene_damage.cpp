#include "gui/scene_damage.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>

namespace gui {

namespace {

// 64-bit FNV-1a over whole words, finished with a mix so nearby values spread.
class Hasher {
  public:
    explicit Hasher(std::uint64_t seed = 0xcbf29ce484222325ull) : h_(seed) {}
    void add(std::uint64_t v) { h_ = (h_ ^ v) * 0x100000001b3ull; }
    void add(float v) { add(std::uint64_t{std::bit_cast<std::uint32_t>(v)}); }
    void add(const void* p) { add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
    void add(Point p) {
        add(p.x);
        add(p.y);
    }
    void add(const Bounds& b) {
        add(b.origin);
        add(b.size.width);
        add(b.size.height);
    }
    void add(Rgba c) {
        add(c.r);
        add(c.g);
        add(c.b);
        add(c.a);
    }
    void add(const Corners<float>& c) {
        add(c.top_left);
        add(c.top_right);
        add(c.bottom_right);
        add(c.bottom_left);
    }
    std::uint64_t value() const {
        std::uint64_t x = h_;
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdull;
        x ^= x >> 33;
        return x;
    }

  private:
    std::uint64_t h_;
};

// Pictures, fonts and glyph lists are immutable once shared, so their addresses stand for them.
void add_primitive(Hasher& h, const Primitive& primitive) {
    h.add(std::uint64_t{primitive.index()});
    std::visit(
        [&](const auto& p) {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, Quad>) {
                h.add(p.bounds);
                if (!p.background) {
                    h.add(std::uint64_t{0});
                } else if (const auto* solid = std::get_if<Rgba>(&*p.background)) {
                    h.add(std::uint64_t{1});
                    h.add(*solid);
                } else {
                    const auto& g = std::get<LinearGradient>(*p.background);
                    h.add(std::uint64_t{2});
                    h.add(g.angle);
                    h.add(g.from);
                    h.add(g.to);
                }
                h.add(p.border_widths.top);
                h.add(p.border_widths.right);
                h.add(p.border_widths.bottom);
                h.add(p.border_widths.left);
                h.add(p.border_color);
                h.add(p.radii);
            } else if constexpr (std::is_same_v<P, Shadow>) {
                h.add(p.bounds);
                h.add(p.radii);
                h.add(p.shadow.color);
                h.add(p.shadow.offset);
                h.add(p.shadow.blur);
                h.add(p.shadow.spread);
            } else if constexpr (std::is_same_v<P, TextRun>) {
                h.add(p.face.get());
                h.add(p.size);
                h.add(p.origin);
                h.add(p.color);
                // Shaped anew, an unchanged text has equal glyphs at another address.
                if (p.glyphs) {
                    h.add(std::uint64_t{p.glyphs->size()});
                    for (const Glyph& g : *p.glyphs) {
                        h.add(std::uint64_t{g.id});
                        h.add(g.x);
                        h.add(g.y);
                    }
                }
            } else if constexpr (std::is_same_v<P, Underline>) {
                h.add(p.origin);
                h.add(p.width);
                h.add(p.thickness);
                h.add(p.color);
            } else if constexpr (std::is_same_v<P, ImagePrimitive>) {
                h.add(p.bounds);
                h.add(p.image.get());
                h.add(p.radii);
            } else if constexpr (std::is_same_v<P, MonochromePicture>) {
                h.add(p.bounds);
                h.add(p.mask.get());
                h.add(p.color);
            } else if constexpr (std::is_same_v<P, PathPrimitive>) {
                h.add(std::uint64_t{p.points.size()});
                for (const Point& point : p.points) h.add(point);
                h.add(std::uint64_t{p.closed});
                h.add(p.stroke_width.value_or(-1.0f));
                h.add(p.color);
            } else if constexpr (std::is_same_v<P, PushClip>) {
                h.add(p.bounds);
                h.add(p.radii);
            } else if constexpr (std::is_same_v<P, PushOpacity>) {
                h.add(p.opacity);
            }
        },
        primitive);
}

// Whether a path has only level and upright edges, which cairo strokes (mitred) and fills as boxes.
bool rectilinear(const PathPrimitive& path) {
    const std::vector<Point>& points = path.points;
    const bool closes = path.closed || !path.stroke_width;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i + 1 == points.size() && !closes) break;
        const Point a = points[i], b = points[(i + 1) % points.size()];
        if (a.x != b.x && a.y != b.y) return false;
    }
    return true;
}

// Whether cairo fills it as a polygon rather than through a mask or as boxes (rasterize.cpp decides).
bool drawn_as_polygon(const Primitive& primitive) {
    if (const auto* path = std::get_if<PathPrimitive>(&primitive)) return !rectilinear(*path);
    if (std::holds_alternative<Shadow>(primitive)) return true;
    const auto* q = std::get_if<Quad>(&primitive);
    if (!q) return false;
    const bool curved = q->radii != Corners<float>{};
    const bool large = q->bounds.size.width > 2048 || q->bounds.size.height > 2048;
    const bool gradient = q->background && std::holds_alternative<LinearGradient>(*q->background);
    const bool bordered = q->border_widths.top > 0 || q->border_widths.right > 0 ||
                          q->border_widths.bottom > 0 || q->border_widths.left > 0;
    return (curved && (gradient || large)) || (large && bordered);
}

// The whole pixels a clip can leave drawn.
PixelRect outward(const Bounds& b, PixelRect within) {
    const float values[] = {b.left(), b.top(), b.right(), b.bottom()};
    if (!std::all_of(std::begin(values), std::end(values), [](float v) { return std::isfinite(v); }))
        return within;
    const auto whole = [](double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); };
    return intersect(within, {whole(std::floor(b.left())), whole(std::floor(b.top())),
                              whole(std::ceil(b.right())), whole(std::ceil(b.bottom()))});
}

// Marks the items of the shortest edit from `a` to `b` that are kept, or false when more than
// `limit` items would be added or removed.
bool mark_common(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b, int limit,
                 std::vector<bool>& kept_a, std::vector<bool>& kept_b) {
    const int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
    const int most = std::min(n + m, limit);
    const int offset = most + 1;
    std::vector<int> v(static_cast<std::size_t>(2 * most + 3), 0);
    std::vector<std::vector<int>> trace;
    int found = -1;
    for (int d = 0; d <= most && found < 0; ++d) {
        trace.push_back(v);
        for (int k = -d; k <= d; k += 2) {
            const auto at = [&](int i) -> int& { return v[static_cast<std::size_t>(offset + i)]; };
            int x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
            int y = x - k;
            while (x < n && y < m && a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]) {
                ++x;
                ++y;
            }
            at(k) = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
    }
    if (found < 0) return false;
    int x = n, y = m;
    for (int d = found; d >= 0; --d) {
        const std::vector<int>& before = trace[static_cast<std::size_t>(d)];
        const auto at = [&](int i) { return before[static_cast<std::size_t>(offset + i)]; };
        const int k = x - y;
        const int previous_k = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? k + 1 : k - 1;
        const int previous_x = d == 0 ? 0 : at(previous_k);
        const int previous_y = d == 0 ? 0 : previous_x - previous_k;
        while (x > previous_x && y > previous_y) {
            kept_a[static_cast<std::size_t>(--x)] = true;
            kept_b[static_cast<std::size_t>(--y)] = true;
        }
        x = previous_x;
        y = previous_y;
    }
    return true;
}

// Each rectangle joined into the first kept one it meets, again until none meet. A panel whose
// contents moved gives a rectangle for each of its items, all over the panel: joined one by one they
// make one box of it, where joining all would take in what lies between it and another change.
std::vector<PixelRect> joined_where_they_meet(std::vector<PixelRect> rects) {
    for (bool again = true; again;) {
        again = false;
        std::vector<PixelRect> out;
        for (const PixelRect& r : rects) {
            const auto meets =
                std::ranges::find_if(out, [&](const PixelRect& o) { return !intersect(o, r).empty(); });
            if (meets == out.end()) {
                out.push_back(r);
            } else {
                *meets = unite(*meets, r);
                again = true;
            }
        }
        rects = std::move(out);
    }
    return rects;
}

// Fewer, larger rectangles: each pass over a region costs a walk of the scene.
std::vector<PixelRect> merged(std::vector<PixelRect> rects, PixelRect frame) {
    constexpr std::size_t most = 6;
    constexpr std::int64_t slack = 64 * 64;
    std::erase_if(rects, [](const PixelRect& r) { return r.empty(); });
    if (rects.size() > 64) rects = joined_where_they_meet(std::move(rects));
    if (rects.size() > 64) {
        PixelRect all;
        for (const PixelRect& r : rects) all = unite(all, r);
        rects.assign(1, all);
    }
    for (bool again = true; again;) {
        again = false;
        for (std::size_t i = 0; i < rects.size() && !again; ++i) {
            for (std::size_t j = i + 1; j < rects.size() && !again; ++j) {
                const PixelRect u = unite(rects[i], rects[j]);
                if (u.area() <= rects[i].area() + rects[j].area() + slack) {
                    rects[i] = u;
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    again = true;
                }
            }
        }
    }
    while (rects.size() > most) {
        std::size_t best_i = 0, best_j = 1;
        std::int64_t best = -1;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const std::int64_t growth =
                    unite(rects[i], rects[j]).area() - rects[i].area() - rects[j].area();
                if (best < 0 || growth < best) {
                    best = growth;
                    best_i = i;
                    best_j = j;
                }
            }
        }
        rects[best_i] = unite(rects[best_i], rects[best_j]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(best_j));
    }
    std::int64_t area = 0;
    for (const PixelRect& r : rects) area += r.area();
    // Most of the frame: one pass over all of it is cheaper than several over parts.
    if (area * 4 > frame.area() * 3) rects.assign(1, frame);
    return rects;
}

// Pictures replaced at their place, between the same kept items, by others of their size: a canvas tile
// drawn again after an edit differs from the one before in a few rows, and only those rows (with what
// the filter reaches around them) are damaged, not the whole tile. Both items of each such pair are
// marked kept; the rectangles are their differing rows.
std::vector<PixelRect> replaced_in_place(const std::vector<SceneItem>& before,
                                         const std::vector<SceneItem>& after, std::size_t head,
                                         std::vector<bool>& kept_a, std::vector<bool>& kept_b) {
    std::vector<PixelRect> rects;
    const auto pictures = [&](const std::vector<SceneItem>& items, const std::vector<bool>& kept) {
        // (gap between kept items, place, index) of each unmatched lone picture.
        std::vector<std::tuple<std::size_t, std::uint64_t, std::size_t>> out;
        std::size_t gap = 0;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (kept[i]) {
                ++gap;
                continue;
            }
            if (items[head + i].image) out.emplace_back(gap, items[head + i].place, i);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto old_pictures = pictures(before, kept_a);
    if (old_pictures.empty()) return rects;
    const auto new_pictures = pictures(after, kept_b);
    std::size_t j = 0;
    for (const auto& [gap, place, i] : old_pictures) {
        while (j < new_pictures.size() &&
               std::pair(std::get<0>(new_pictures[j]), std::get<1>(new_pictures[j])) < std::pair(gap, place))
            ++j;
        if (j == new_pictures.size()) break;
        const auto [new_gap, new_place, k] = new_pictures[j];
        if (new_gap != gap || new_place != place) continue;
        ++j;
        const SceneItem& was = before[head + i];
        const SceneItem& is = after[head + k];
        const Image& old_image = *was.image;
        const Image& new_image = *is.image;
        if (!(was.extent == is.extent) || old_image.width != new_image.width ||
            old_image.height != new_image.height || old_image.height <= 0 ||
            old_image.pixels.size() != new_image.pixels.size())
            continue;
        kept_a[i] = kept_b[k] = true;
        const auto [top, bottom] = differing_rows(old_image, new_image);
        if (top >= bottom) continue;
        const Bounds& b = is.image_bounds;
        // Columns drawn again alone come out as a whole render's only where the rasteriser draws the
        // picture one to one across, from its own pixels or its filtered copy: cairo's own filter steps
        // along a row from where the drawing starts.
        const bool one_to_one = b.size.width == static_cast<float>(old_image.width) ||
                                (b.size.width < static_cast<float>(old_image.width) &&
                                 b.size.height < static_cast<float>(old_image.height));
        const auto [left, right] =
            one_to_one ? differing_columns(old_image, new_image) : std::pair(0, old_image.width);
        const double scale = b.size.height / old_image.height;
        const double across = b.size.width / old_image.width;
        // What the filter reaches around a changed pixel, shrunk or grown.
        const double reach = 2.0 + std::ceil(std::max(scale, 1.0));
        const double reach_across = 2.0 + std::ceil(std::max(across, 1.0));
        const auto whole = [](double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); };
        rects.push_back(intersect(is.extent, {whole(std::floor(b.left() + left * across - reach_across)),
                                              whole(std::floor(b.top() + top * scale - reach)),
                                              whole(std::ceil(b.left() + right * across + reach_across)),
                                              whole(std::ceil(b.top() + bottom * scale + reach))}));
    }
    return rects;
}

}  // namespace

namespace {

// The one of two pictures that was drawn again from the other, if either was.
const Image* redrawn_of(const Image& a, const Image& b) {
    const auto redrawn_from = [](const Image& image, const Image& from) {
        return image.redrawn && image.redrawn->from.lock().get() == &from;
    };
    return redrawn_from(a, b) ? &a : redrawn_from(b, a) ? &b : nullptr;
}

}  // namespace

std::pair<int, int> differing_columns(const Image& a, const Image& b) {
    const Image* redrawn = redrawn_of(a, b);
    if (redrawn == nullptr) return {0, a.width};
    const int left = std::clamp(redrawn->redrawn->left, 0, a.width);
    return {left, std::clamp(redrawn->redrawn->right, left, a.width)};
}

std::pair<int, int> differing_rows(const Image& a, const Image& b) {
    const auto width = static_cast<std::size_t>(a.width);
    // Outside the columns drawn again the rows are the same: only those are compared.
    const auto [left, right] = differing_columns(a, b);
    const auto same_row = [&](int y) {
        const std::size_t at = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(left);
        return std::memcmp(a.pixels.data() + at, b.pixels.data() + at,
                           static_cast<std::size_t>(right - left) * 4) == 0;
    };
    int top = 0;
    int bottom = a.height;
    const Image* redrawn = redrawn_of(a, b);
    if (redrawn != nullptr) {
        top = std::clamp(redrawn->redrawn->top, 0, a.height);
        bottom = std::clamp(redrawn->redrawn->bottom, top, a.height);
    }
    while (top < bottom && same_row(top)) ++top;
    while (bottom > top && same_row(bottom - 1)) --bottom;
    return {top, bottom};
}

std::vector<SceneItem> scene_items(const Scene& scene, PixelRect frame, GlyphMasks& glyphs,
                                   const cairo_font_options_t* options) {
    return scene_items(scene, frame, glyphs, options, {}, {});
}

std::vector<SceneItem> scene_items(const Scene& scene, PixelRect frame, GlyphMasks& glyphs,
                                   const cairo_font_options_t* options, std::span<SceneSpan> spans,
                                   const std::vector<SceneItem>& before, std::vector<SceneItem> reused) {
    struct Clip {
        std::uint64_t key;
        PixelRect area;
    };
    std::vector<Clip> clips{{Hasher().value(), frame}};
    std::vector<SceneItem> items = std::move(reused);
    items.clear();
    const auto& primitives = scene.primitives;
    std::size_t next_span = 0;
    std::vector<SceneSpan*> open;  // spans begun and not yet ended, the innermost last
    const auto close_before = [&](std::size_t at) {
        while (!open.empty() && open.back()->end <= at) {
            open.back()->end_item = items.size();
            open.pop_back();
        }
    };
    // Takes the items of the spans that begin at `i`; the primitive after them, or `i`.
    const auto begin_spans = [&](std::size_t i) {
        // Spans that began inside an item before (an opacity group around them) are not found.
        while (next_span < spans.size() && spans[next_span].first < i) ++next_span;
        while (next_span < spans.size() && spans[next_span].first == i) {
            SceneSpan& span = spans[next_span++];
            span.found = true;
            span.clip = clips.back().key;
            span.area = clips.back().area;
            span.first_item = items.size();
            const auto& was = span.before;
            if (was && span.end > span.first && was->clip == span.clip && was->area == span.area &&
                was->end_item <= before.size()) {
                for (std::size_t k = was->first_item; k < was->end_item; ++k) {
                    SceneItem item = before[k];
                    item.first = item.first - was->first + span.first;
                    item.last = item.last - was->first + span.first;
                    items.push_back(std::move(item));
                }
                span.end_item = items.size();
                // Spans inside it are taken in with it.
                while (next_span < spans.size() && spans[next_span].first < span.end) ++next_span;
                return span.end;
            }
            if (span.end <= span.first) {
                span.end_item = items.size();
            } else {
                open.push_back(&span);
            }
        }
        return i;
    };
    for (std::size_t i = 0; i < primitives.size(); ++i) {
        close_before(i);
        if (next_span < spans.size()) {
            const std::size_t after = begin_spans(i);
            if (after != i) {
                i = after - 1;
                continue;
            }
        }
        const Primitive& primitive = primitives[i];
        if (const auto* clip = std::get_if<PushClip>(&primitive)) {
            Hasher h(clips.back().key);
            add_primitive(h, primitive);
            clips.push_back({h.value(), outward(clip->bounds, clips.back().area)});
            continue;
        }
        if (std::holds_alternative<PopClip>(primitive)) {
            if (clips.size() > 1) clips.pop_back();
            continue;
        }
        if (std::holds_alternative<PopOpacity>(primitive)) continue;
        Hasher h(clips.back().key);
        SceneItem item;
        item.first = item.last = i;
        if (std::holds_alternative<PushOpacity>(primitive)) {
            // A group blends what it holds as one: it changes as a whole.
            item.last = std::min(group_end(scene, i), primitives.size() - 1);
            for (std::size_t j = i; j <= item.last; ++j) {
                add_primitive(h, primitives[j]);
                item.whole = item.whole || drawn_as_polygon(primitives[j]);
            }
            const auto extent = group_extent(scene, i, glyphs, options);
            item.extent = extent ? intersect(*extent, clips.back().area) : clips.back().area;
        } else {
            if (const auto* picture = std::get_if<ImagePrimitive>(&primitive); picture && picture->image) {
                Hasher place(clips.back().key);
                place.add(picture->bounds);
                place.add(picture->radii);
                item.place = place.value();
                item.image = picture->image;
                item.image_bounds = picture->bounds;
            }
            add_primitive(h, primitive);
            item.whole = drawn_as_polygon(primitive);
            const auto extent = primitive_extent(primitive, glyphs, options);
            item.extent = extent ? intersect(*extent, clips.back().area) : clips.back().area;
        }
        item.key = h.value();
        items.push_back(item);
        i = item.last;
    }
    close_before(primitives.size());
    begin_spans(primitives.size());
    for (SceneSpan* span : open) span->end_item = items.size();
    return items;
}

std::vector<PixelRect> scene_damage(const std::vector<SceneItem>& before, const std::vector<SceneItem>& after,
                                    PixelRect frame) {
    // The same items at either end, then the shortest edit between the middles. Any matching that
    // keeps the order will do: a pixel no unmatched item touches sees the same items in turn.
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head].key == after[head].key) ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail].key == after[after.size() - 1 - tail].key) {
        ++tail;
    }
    std::vector<std::uint64_t> a, b;
    for (std::size_t i = head; i < before.size() - tail; ++i) a.push_back(before[i].key);
    for (std::size_t i = head; i < after.size() - tail; ++i) b.push_back(after[i].key);
    std::vector<bool> kept_a(a.size()), kept_b(b.size());
    constexpr int most_edits = 256;
    if (!mark_common(a, b, most_edits, kept_a, kept_b) && a.size() == b.size()) {
        for (std::size_t i = 0; i < a.size(); ++i) kept_a[i] = kept_b[i] = a[i] == b[i];
    }
    std::vector<PixelRect> rects = replaced_in_place(before, after, head, kept_a, kept_b);
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!kept_a[i]) rects.push_back(before[head + i].extent);
    }
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (!kept_b[i]) rects.push_back(after[head + i].extent);
    }
    rects = merged(std::move(rects), frame);
    std::vector<PixelRect> wholes;
    for (const SceneItem& item : after) {
        if (item.whole && !item.extent.empty()) wholes.push_back(item.extent);
    }
    for (bool grew = !wholes.empty(); grew;) {
        grew = false;
        for (PixelRect& r : rects) {
            for (const PixelRect& w : wholes) {
                if (intersect(r, w).empty() || unite(r, w) == r) continue;
                r = unite(r, w);
                grew = true;
            }
        }
        if (grew) rects = merged(std::move(rects), frame);
    }
    return rects;
}

std::vector<PixelRect> FrameDamage::next(std::vector<SceneItem> items, PixelRect frame, float scale) {
    std::vector<PixelRect> rects;
    if (drawn_ && frame == frame_ && scale == scale_) {
        rects = scene_damage(items_, items, frame);
    } else {
        rects.assign(1, frame);
    }
    spent_ = std::exchange(items_, std::move(items));
    spent_.clear();
    frame_ = frame;
    scale_ = scale;
    drawn_ = true;
    return rects;
}

}  // namespace gui
