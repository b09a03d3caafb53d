#include "layout/compose/frame_build.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <string>
#include <type_traits>

#include "geometry/affine.hpp"
#include "layout/compose/fingerprint.hpp"
#include "layout/compose/object_style.hpp"
#include "layout/model/frame_shape.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/templates.hpp"
#include "path_boolean/stroke_outline.hpp"

namespace layout::compose {

namespace {

using geometry::Affine;
using geometry::Path;
using geometry::Point;
using geometry::Rect;

geometry::Affine affine_of(const std::array<double, 6>& t) {
    return {t[0], t[1], t[2], t[3], t[4], t[5]};
}

Path closed_rect(const Rect& r) {
    return {geometry::MoveTo{{r.x0, r.y0}}, geometry::LineTo{{r.x1, r.y0}}, geometry::LineTo{{r.x1, r.y1}},
            geometry::LineTo{{r.x0, r.y1}}, geometry::ClosePath{}};
}

// The item's bounds on the page: the box of the four transformed corners.
Rect page_box(const model::Item& item) {
    return item.transform.is_identity() ? item.bounds : item.transform.apply(item.bounds);
}

Rect widened(Rect box, const model::Insets& offset) {
    box.x0 -= offset.left;
    box.y0 -= offset.top;
    box.x1 += offset.right;
    box.y1 += offset.bottom;
    return box;
}

bool layer_hidden(const model::Document& document, model::Id layer) {
    for (const auto& l : document.layers)
        if (l.id == layer) return !l.visible;
    return false;
}

// An item's own outline for contour wrap: its frame shape, else its shape, else its bounds.
std::optional<model::Shape> contour_shape(const model::Item& item) {
    if (item.frame_shape) return item.frame_shape;
    if (const auto* shape = std::get_if<model::Shape>(&item.kind)) return *shape;
    return std::nullopt;
}

void append_exclusions(const model::Document& document, const model::Item& item, const ChainFrame& chain,
                       const Affine& to_frame, std::vector<Path>& out) {
    const ResolvedAppearance look = resolve_object_style(document.styles.objects, item);
    const model::Wrap& wrap = look.wrap;
    switch (wrap.mode) {
        case model::WrapMode::None:
            return;
        case model::WrapMode::BoundingBox:
            out.push_back(geometry::transformed(closed_rect(widened(page_box(item), wrap.offset)), to_frame));
            return;
        case model::WrapMode::Contour: {
            const Path own = model::frame_shape_path(contour_shape(item), item.bounds, look.corner_radius);
            const Path on_page = geometry::transformed(own, item.transform);
            out.push_back(geometry::transformed(on_page, to_frame));
            double offset = 0.0;
            for (double o : {wrap.offset.top, wrap.offset.left, wrap.offset.bottom, wrap.offset.right})
                if (!std::isnan(o)) offset = std::max(offset, o);
            if (offset > 0.0) {
                path_boolean::StrokeStyle style;
                style.width = 2.0 * offset;
                style.join = path_boolean::LineJoin::Round;
                style.cap = path_boolean::LineCap::Round;
                style.miter_limit = 4.0;
                style.tolerance = 0.25;
                out.push_back(geometry::transformed(path_boolean::stroke_outline(on_page, style), to_frame));
            }
            return;
        }
        case model::WrapMode::Jump: {
            const Rect box = widened(page_box(item), wrap.offset);
            double lo = INFINITY;
            double hi = -INFINITY;
            for (Point p : {Point{box.x0, box.y0}, Point{box.x1, box.y0}, Point{box.x1, box.y1},
                            Point{box.x0, box.y1}}) {
                const double y = to_frame.apply(p).y;
                lo = std::min(lo, y);
                hi = std::max(hi, y);
            }
            out.push_back(closed_rect(Rect{chain.x0 - 10000.0, lo, chain.x1 + 10000.0, hi}));
            return;
        }
    }
}

std::vector<Path> exclusions_for(const model::Document& document, const ChainFrame& chain) {
    std::vector<Path> out;
    if (chain.page_index >= document.pages.size()) return out;
    const auto display = model::page_display_items(document, chain.page_index);
    if (display.empty()) return out;
    const Affine frame = affine_of(chain.transform);
    // A singular frame map has no inverse; nothing can then be mapped into it.
    const std::optional<Affine> to_frame = frame.inverse();
    if (!to_frame) return out;
    std::vector<const model::Item*> flat;
    for (const auto& entry : display) {
        if (entry.item == nullptr) continue;
        flat.clear();
        model::collect_items(*entry.item, flat);
        for (const model::Item* item : flat) {
            if (item->id == chain.item_id || item->hidden) continue;
            if (std::holds_alternative<model::Group>(item->kind)) continue;
            if (layer_hidden(document, item->layer)) continue;
            append_exclusions(document, *item, chain, *to_frame, out);
        }
    }
    return out;
}

}  // namespace

std::vector<text_engine::Frame> build_frames(const model::Document& document,
                                             const std::vector<ChainFrame>& chain,
                                             const std::vector<const model::Item*>& items,
                                             const std::vector<double>& footnote_reservations) {
    const std::size_t count = std::min(chain.size(), items.size());
    std::vector<text_engine::Frame> frames;
    frames.reserve(count);
    const auto& grid = document.setup.baseline_grid;
    const bool grid_usable =
        std::isfinite(grid.start) && std::isfinite(grid.increment) && grid.increment >= 1.0;
    for (std::size_t i = 0; i < count; ++i) {
        const ChainFrame& cf = chain[i];
        const model::Item* item = items[i];
        text_engine::Frame frame;
        const auto* text = item != nullptr ? std::get_if<model::TextFrame>(&item->kind) : nullptr;
        frame.columns = text != nullptr ? std::max<std::uint16_t>(text->columns, 1) : 1;
        frame.gutter = text != nullptr ? static_cast<float>(std::max(text->gutter, 0.0)) : 12.0f;
        const Rect box{cf.x0, cf.y0, cf.x1, cf.y1};
        if (text != nullptr && item->frame_shape)
            frame.shape = model::frame_shape_path(item->frame_shape, box, 0.0);
        else
            frame.shape = text_engine::FrameRect{cf.x0, cf.y0, cf.x1, cf.y1};
        frame.inset = 0.0f;
        frame.vertical_align = model::VerticalAlign::Top;
        frame.auto_height = cf.auto_height;
        const auto& t = cf.transform;
        if (grid_usable && t[0] == 1.0 && t[1] == 0.0 && t[2] == 0.0 && t[3] == 1.0)
            frame.baseline_grid = text_engine::BaselineGrid{static_cast<float>(grid.start - t[5]),
                                                            static_cast<float>(grid.increment)};
        frame.exclusions = exclusions_for(document, cf);
        frames.push_back(std::move(frame));
    }
    for (std::size_t i = 0; i < frames.size() && i < footnote_reservations.size(); ++i) {
        const double r = footnote_reservations[i];
        auto* rect = std::get_if<text_engine::FrameRect>(&frames[i].shape);
        if (!(r > 0.0) || rect == nullptr) continue;
        const double floor = rect->y0 + 1.0;
        rect->y1 = std::isnan(floor) ? rect->y1 - r : std::max(rect->y1 - r, floor);
    }
    return frames;
}

namespace {

template <typename T>
bool same_bits(T a, T b) {
    return std::bit_cast<std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>>(a) ==
           std::bit_cast<std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>>(b);
}

}  // namespace

// Bit for bit, as the key writes them; frames of paths or with wrap outlines as the key's text of them.
bool same_frame(const text_engine::Frame& a, const text_engine::Frame& b) {
    const auto* ra = std::get_if<text_engine::FrameRect>(&a.shape);
    const auto* rb = std::get_if<text_engine::FrameRect>(&b.shape);
    if (!ra || !rb || !a.exclusions.empty() || !b.exclusions.empty()) {
        std::string ta;
        std::string tb;
        write_frame_debug_text(a, 0, ta);
        write_frame_debug_text(b, 0, tb);
        return ta == tb;
    }
    const bool grids = a.baseline_grid && b.baseline_grid
                           ? same_bits(a.baseline_grid->offset, b.baseline_grid->offset) &&
                                 same_bits(a.baseline_grid->increment, b.baseline_grid->increment)
                           : !a.baseline_grid && !b.baseline_grid;
    return grids && same_bits(ra->x0, rb->x0) && same_bits(ra->y0, rb->y0) && same_bits(ra->x1, rb->x1) &&
           same_bits(ra->y1, rb->y1) && a.columns == b.columns && same_bits(a.gutter, b.gutter) &&
           same_bits(a.inset, b.inset) && a.vertical_align == b.vertical_align &&
           a.auto_height == b.auto_height;
}

}  // namespace layout::compose
