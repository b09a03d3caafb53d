#include "layout/model/item_edit.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "layout/model/frame_shape.hpp"
#include "layout/model/item_lookup.hpp"

namespace layout::model {
namespace {

using geometry::Affine;

geometry::Path* free_path(std::optional<Shape>& shape) {
    if (!shape) return nullptr;
    if (auto* path = std::get_if<Path>(&*shape)) return &path->elements;
    return nullptr;
}

Shape* item_shape(Item& item) {
    return std::get_if<Shape>(&item.kind);
}
const Shape* item_shape(const Item& item) {
    return std::get_if<Shape>(&item.kind);
}

geometry::Path* shape_free_path(Item& item) {
    Shape* shape = item_shape(item);
    if (shape == nullptr) return nullptr;
    if (auto* path = std::get_if<Path>(shape)) return &path->elements;
    return nullptr;
}

void map_path(geometry::Path& path, const Affine& a) {
    path = geometry::transformed(path, a);
}

bool finite(const Affine& a) {
    return std::isfinite(a.a) && std::isfinite(a.b) && std::isfinite(a.c) && std::isfinite(a.d) &&
           std::isfinite(a.e) && std::isfinite(a.f);
}

bool finite(const Rect& r) {
    return std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1);
}

Rect union_of(const Rect& a, const Rect& b) {
    return {std::fmin(a.x0, b.x0), std::fmin(a.y0, b.y0), std::fmax(a.x1, b.x1), std::fmax(a.y1, b.y1)};
}

// Composes A onto the item and every descendant that is not a group; a transform that would stop being
// finite keeps its old value.
void compose_onto_tree(Item& item, const Affine& a) {
    visit_objects_mut(item, [&](Item& i) {
        if (as_group(i)) return;
        const Affine composed = a * i.transform;
        if (finite(composed)) i.transform = composed;
    });
}

double world_clamp(double v) {
    return std::clamp(v, -kWorldLimit, kWorldLimit);
}

// The path a shape item's points are taken from: its free path, or the outline of its other shape.
geometry::Path working_path(const Item& item, const Shape& shape) {
    if (const auto* path = std::get_if<Path>(&shape)) return path->elements;
    return frame_shape_path(shape, item.bounds, item.appearance.corner_radius.value_or(0.0));
}

}  // namespace

Rect normalized_rect(Point a, Point b) {
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmax(a.x, b.x), std::fmax(a.y, b.y)};
}

Rect item_extent(const Item& item) {
    const Rect& b = item.bounds;
    if (item.transform.is_identity()) return b;
    const Point corners[] = {b.top_left(), b.top_right(), b.bottom_right(), b.bottom_left()};
    Point p = item.transform.apply(corners[0]);
    Rect out{p.x, p.y, p.x, p.y};
    for (int i = 1; i < 4; ++i) {
        p = item.transform.apply(corners[i]);
        out = union_of(out, Rect{p.x, p.y, p.x, p.y});
    }
    return out;
}

double clamp_offset(double offset, double lo, double hi) {
    if (!std::isfinite(offset) || !(lo <= hi)) return 0.0;
    return std::clamp(offset, lo, hi);
}

void move_item_tree(Item& item, double dx, double dy) {
    const bool identity = item.transform.is_identity();
    if (identity || as_group(item)) {
        item.bounds = item.bounds.translated({dx, dy});
        const Affine shift = Affine::translate(dx, dy);
        if (geometry::Path* path = shape_free_path(item); path && identity) map_path(*path, shift);
        if (geometry::Path* path = free_path(item.frame_shape)) map_path(*path, shift);
    } else {
        item.transform.e += dx;
        item.transform.f += dy;
    }
    if (Group* group = as_group(item)) {
        for (Item& child : group->items) move_item_tree(child, dx, dy);
    }
}

namespace {

// Every top-level item list of the document, in document order.
std::vector<ItemListPlace> item_list_places(const Document& document) {
    std::vector<ItemListPlace> places;
    for (std::size_t i = 0; i < document.pages.size(); ++i) places.push_back({ItemListPlace::Owner::Page, i});
    for (std::size_t i = 0; i < document.masters.size(); ++i) {
        places.push_back({ItemListPlace::Owner::TemplateLeft, i});
        places.push_back({ItemListPlace::Owner::TemplateRight, i});
    }
    return places;
}

// Visits the items in document order, each before its children.
template <typename ItemT, typename Visitor>
void walk(std::span<ItemT> items, Visitor& visitor) {
    for (ItemT& item : items) {
        visitor(item);
        if (auto* group = as_group(item)) walk(std::span<ItemT>(group->items), visitor);
    }
}

}  // namespace

void move_items(Document& document, std::span<const Id> ids, double dx, double dy) {
    if (ids.empty()) return;
    // How often each id is listed: a repeated id moves its item that many times.
    std::unordered_map<Id, std::size_t> pending;
    for (Id id : ids) ++pending[id];

    // One walk finds each id's first item in document order, the union of their extents and the lists
    // that hold them, so that only those lists are detached.
    std::unordered_map<Id, std::size_t> unseen = pending;
    std::optional<Rect> united;
    std::vector<ItemListPlace> touched;
    for (const ItemListPlace& place : item_list_places(document)) {
        if (unseen.empty()) break;
        bool here = false;
        auto visit = [&](const Item& item) {
            if (unseen.erase(item.id) == 0) return;
            here = true;
            const Rect e = item_extent(item);
            united = united ? union_of(*united, e) : e;
        };
        const std::vector<Item>& list = item_list(document, place);
        walk(std::span<const Item>(list), visit);
        if (here) touched.push_back(place);
    }
    if (!united) return;

    const Rect& u = *united;
    const double cx = clamp_offset(dx, -kWorldLimit - u.x0, kWorldLimit - u.x1);
    const double cy = clamp_offset(dy, -kWorldLimit - u.y0, kWorldLimit - u.y1);
    if (cx == 0.0 && cy == 0.0) return;

    for (const ItemListPlace& place : touched) {
        std::vector<Item>& list = item_list_mut(document, place);
        auto visit = [&](Item& item) {
            auto it = pending.find(item.id);
            if (it == pending.end()) return;
            for (std::size_t n = 0; n < it->second; ++n) move_item_tree(item, cx, cy);
            pending.erase(it);
        };
        walk(std::span<Item>(list), visit);
    }
}

void map_item_geometry(Item& item, const Affine& a) {
    item.bounds = normalized_rect(a.apply(item.bounds.top_left()), a.apply(item.bounds.bottom_right()));
    if (geometry::Path* path = shape_free_path(item)) map_path(*path, a);
    if (geometry::Path* path = free_path(item.frame_shape)) map_path(*path, a);
    if (Group* group = as_group(item)) {
        for (Item& child : group->items) map_item_geometry(child, a);
    }
}

void set_item_bounds(Document& document, Id id, Rect bounds) {
    Rect wanted = normalized_rect(bounds.top_left(), bounds.bottom_right());
    if (!finite(wanted)) return;
    Item* found = find_layout_item_mut(document, id);
    if (found == nullptr) return;
    wanted = {world_clamp(wanted.x0), world_clamp(wanted.y0), world_clamp(wanted.x1), world_clamp(wanted.y1)};
    Item& item = *found;

    const Rect& old = item.bounds;
    const double ow = old.width();
    const double oh = old.height();
    const double nw = wanted.width();
    const double nh = wanted.height();
    if (ow > 0.0 && oh > 0.0 && nw >= 0.5 && nh >= 0.5) {
        const double sx = nw / ow;
        const double sy = nh / oh;
        const Affine a{sx, 0.0, 0.0, sy, wanted.x0 - old.x0 * sx, wanted.y0 - old.y0 * sy};
        if (finite(a)) map_item_geometry(item, a);
        return;
    }
    const Shape* shape = item_shape(item);
    if (shape && std::holds_alternative<Line>(*shape)) item.bounds = wanted;
}

void set_item_size(Document& document, Id id, bool width, double size) {
    if (std::isnan(size)) return;
    Item* found = find_layout_item_mut(document, id);
    if (found == nullptr) return;
    if (found->transform.is_identity()) {
        Rect r = found->bounds;
        if (width) {
            r.x1 = r.x0 + std::max(1.0, std::min(size, kWorldLimit - r.x0));
        } else {
            r.y1 = r.y0 + std::max(1.0, std::min(size, kWorldLimit - r.y0));
        }
        set_item_bounds(document, id, r);
        return;
    }
    const Rect e = item_extent(*found);
    double sx = 1.0;
    double sy = 1.0;
    if (width) {
        sx = std::max(1.0, std::min(size, kWorldLimit - e.x0)) / std::max(e.width(), 1.0);
    } else {
        sy = std::max(1.0, std::min(size, kWorldLimit - e.y0)) / std::max(e.height(), 1.0);
    }
    const Affine a{sx, 0.0, 0.0, sy, e.x0 * (1.0 - sx), e.y0 * (1.0 - sy)};
    if (!finite(a)) return;
    compose_onto_tree(*found, a);
    update_group_bounds(*found);
}

void edit_items(Document& document, std::span<const Id> ids, const Affine& a) {
    if (!finite(a)) return;
    for (Id id : ids) {
        Item* item = find_layout_item_mut(document, id);
        if (item == nullptr) continue;
        compose_onto_tree(*item, a);
        update_group_bounds(*item);
    }
}

void update_group_bounds(Item& item) {
    Group* group = as_group(item);
    if (group == nullptr || group->items.empty()) return;
    for (Item& child : group->items) update_group_bounds(child);
    Rect united = item_extent(group->items.front());
    for (std::size_t i = 1; i < group->items.size(); ++i)
        united = union_of(united, item_extent(group->items[i]));
    item.bounds = united;
}

bool edit_item_path(Document& document, Id id, std::size_t element, double x, double y) {
    const std::optional<ItemListPlace> place = find_item_list(document, id);
    if (!place) return false;
    const Item* current = find_item(item_list(document, *place), id);
    const Shape* shape = item_shape(*current);
    if (shape == nullptr || std::abs(current->transform.determinant()) <= 1e-12) return false;

    geometry::Path path = working_path(*current, *shape);
    if (element >= path.size() || std::holds_alternative<geometry::ClosePath>(path[element])) return false;
    const std::optional<Affine> inverse = current->transform.inverse();
    if (!inverse) return false;
    const Point target = inverse->apply(Point{x, y});
    const Point end = *geometry::end_point(path[element]);
    const Point u = target - end;
    if (!std::isfinite(u.x) || !std::isfinite(u.y)) return false;

    std::visit(
        [&](auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, geometry::CurveTo>) e.control2 += u;
            if constexpr (!std::is_same_v<E, geometry::ClosePath>) e.to += u;
        },
        path[element]);
    if (element + 1 < path.size()) {
        if (auto* next = std::get_if<geometry::CurveTo>(&path[element + 1])) next->control1 += u;
    }

    const std::optional<Rect> box = geometry::path_bounds(path);
    if (!box || !finite(*box)) return false;
    for (double v : {box->x0, box->y0, box->x1, box->y1}) {
        if (std::abs(v) > kWorldLimit) return false;
    }
    Item& item = *find_item_mut(item_list_mut(document, *place), id);
    item.bounds = *box;
    item.kind = Shape{Path{std::move(path)}};
    return true;
}

void pan_picture(Document& document, Id id, double dx, double dy) {
    const Item* current = nullptr;
    if (auto place = find_item_list(document, id)) current = find_item(item_list(document, *place), id);
    if (current == nullptr) return;
    const ImageFrame* frame = as_image_frame(*current);
    if (frame == nullptr || !frame->asset) return;
    const auto asset = std::find_if(document.assets.begin(), document.assets.end(),
                                    [&](const PictureAsset& a) { return a.id == *frame->asset; });
    if (asset == document.assets.end()) return;

    const double w = std::max<double>(asset->width, 1.0);
    const double h = std::max<double>(asset->height, 1.0);
    const Rect& b = current->bounds;
    const Point c = b.center();
    double s = 1.0;
    Point p{b.x0, b.y0};
    switch (frame->fit) {
        case ImageFit::Manual:
            s = frame->scale > 0.0 && std::isfinite(frame->scale) ? frame->scale : 1.0;
            p = Point{b.x0, b.y0} + frame->offset;
            break;
        case ImageFit::Center:
            p = c - Point{w / 2.0, h / 2.0};
            break;
        case ImageFit::Stretch:
            s = b.width() / w;
            break;
        case ImageFit::FillProportionally:
            s = std::max(b.width() / w, b.height() / h);
            p = c - Point{w / 2.0, h / 2.0} * s;
            break;
        case ImageFit::FitProportionally:
            s = std::min(b.width() / w, b.height() / h);
            p = c - Point{w / 2.0, h / 2.0} * s;
            break;
    }
    const Point offset = p - Point{b.x0, b.y0} + Point{dx, dy};
    if (!std::isfinite(s) || !std::isfinite(offset.x) || !std::isfinite(offset.y)) return;

    Item& item = *find_layout_item_mut(document, id);
    auto& image = std::get<ImageFrame>(item.kind);
    image.fit = ImageFit::Manual;
    image.scale = s;
    image.offset = offset;
}

std::vector<PathAnchor> shape_path_anchors(const Item& item) {
    std::vector<PathAnchor> anchors;
    const Shape* shape = item_shape(item);
    if (shape == nullptr) return anchors;
    const geometry::Path path = working_path(item, *shape);
    for (std::size_t i = 0; i < path.size() && anchors.size() < kMaxPathAnchors; ++i) {
        if (const std::optional<Point> end = geometry::end_point(path[i])) {
            anchors.push_back({i, item.transform.apply(*end)});
        }
    }
    return anchors;
}

geometry::Path item_outline_path(const Item& item, double corner_radius) {
    std::optional<Shape> shape = item.frame_shape;
    if (!shape) {
        if (const Shape* own = item_shape(item)) shape = *own;
    }
    return geometry::transformed(frame_shape_path(shape, item.bounds, corner_radius), item.transform);
}

}  // namespace layout::model
