#include "layout/scene/item_scene.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "layout/compose/object_style.hpp"
#include "layout/model/frame_shape.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/link_address.hpp"
#include "layout/scene/path_tools.hpp"
#include "layout/scene/scene_paint.hpp"
#include "path_boolean/stroke_outline.hpp"

namespace layout::scene {

using geometry::ClosePath;
using geometry::CurveTo;
using geometry::LineTo;
using geometry::MoveTo;

using namespace layout::model;
using compose::ResolvedAppearance;

namespace {

constexpr int kShadowSteps = 8;

Rect normalised(const Rect& r) {
    const auto lo = [](double a, double b) { return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b); };
    const auto hi = [](double a, double b) { return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b); };
    return {lo(r.x0, r.x1), lo(r.y0, r.y1), hi(r.x0, r.x1), hi(r.y0, r.y1)};
}

Path stroke_outline_of(const Path& path, double width, double tolerance) {
    path_boolean::StrokeStyle style;
    style.width = width;
    style.join = path_boolean::LineJoin::Round;
    style.cap = path_boolean::LineCap::Round;
    style.miter_limit = 4.0;
    style.tolerance = tolerance;
    return path_boolean::stroke_outline(path, style);
}

// A circle as cubic arcs, enough of them to stay within `tolerance` of the true circle.
Path circle_path(Point centre, double radius, double tolerance) {
    int segments = 4;
    // The error of a cubic quarter arc is about 2.7e-4 of the radius and falls with the sixth power of
    // the arc's angle.
    while (segments < 1024 && radius * 2.7e-4 * std::pow(4.0 / segments, 6.0) > tolerance) segments *= 2;
    const double step = 2.0 * std::numbers::pi / segments;
    const double k = 4.0 / 3.0 * std::tan(step / 4.0) * radius;
    Path path{MoveTo{{centre.x + radius, centre.y}}};
    for (int i = 0; i < segments; ++i) {
        const double a0 = step * i, a1 = step * (i + 1);
        const Point p0{centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0)};
        const Point p1{centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1)};
        path.push_back(CurveTo{{p0.x - k * std::sin(a0), p0.y + k * std::cos(a0)},
                               {p1.x + k * std::sin(a1), p1.y - k * std::cos(a1)},
                               p1});
    }
    path.push_back(ClosePath{});
    return path;
}

std::optional<Path> arrowhead_path(Arrowhead kind, Point tip, Point from, double w) {
    if (kind == Arrowhead::None) return std::nullopt;
    const Point d = tip - from;
    const double len = length(d);
    const Point u{d.x / len, d.y / len};
    if (!std::isfinite(u.x) || !std::isfinite(u.y)) return std::nullopt;
    const Point n{-u.y, u.x};
    const double s = std::max(4.0 * w, 4.0);
    const double h = 0.45 * s;
    switch (kind) {
        case Arrowhead::Triangle:
        case Arrowhead::Open: {
            const Point base = tip - u * s;
            return Path{MoveTo{tip}, LineTo{base + n * h}, LineTo{base - n * h}, ClosePath{}};
        }
        case Arrowhead::Circle:
            return circle_path(tip - u * h, h, 0.1);
        case Arrowhead::Bar:
            return stroke_outline_of(Path{MoveTo{tip + n * h}, LineTo{tip - n * h}}, std::max(w, 0.5), 0.1);
        case Arrowhead::None:
            break;
    }
    return std::nullopt;
}

bool is_line_shape(const std::optional<Shape>& shape) {
    return shape && std::holds_alternative<Line>(*shape);
}

// A free path scaled about the bounds' centre so that the bounds land on `inner`.
Path scaled_into(const Path& path, const Rect& bounds, const Rect& inner) {
    const double sx = inner.width() / std::max(bounds.width(), 1e-9);
    const double sy = inner.height() / std::max(bounds.height(), 1e-9);
    const Point c = bounds.center();
    const Point ci = inner.center();
    return geometry::transformed(path, Affine{sx, 0.0, 0.0, sy, ci.x - sx * c.x, ci.y - sy * c.y});
}

std::vector<Path> feather_clips(const Item& item, const std::optional<Shape>& shape, double feather,
                                double radius, int n) {
    const Rect b = normalised(item.bounds);
    const double d = std::min(feather, std::min(b.width(), b.height()) / 2.0);
    std::vector<Path> clips;
    for (int i = 0; i < n; ++i) {
        const double k = i * d / n;
        const Rect inner{b.x0 + k, b.y0 + k, b.x1 - k, b.y1 - k};
        Path path;
        if (shape && std::holds_alternative<model::Path>(*shape)) {
            path = scaled_into(std::get<model::Path>(*shape).elements, b, inner);
        } else {
            path = frame_shape_path(shape, inner, std::max(radius - k, 0.0));
        }
        clips.push_back(geometry::transformed(path, item.transform));
    }
    return clips;
}

std::vector<Path> fade_clips(const Item& item, const compose::ResolvedFade& fade, int n) {
    const Rect b = normalised(item.bounds);
    const double theta = fade.angle * std::numbers::pi / 180.0;
    const double c = std::cos(theta), s = std::sin(theta);
    double pmin = std::numeric_limits<double>::infinity(), pmax = -pmin, qmin = pmin, qmax = -pmin;
    for (const Point corner : {b.top_left(), b.top_right(), b.bottom_right(), b.bottom_left()}) {
        const double p = corner.x * c - corner.y * s;
        const double q = corner.x * s + corner.y * c;
        pmin = std::min(pmin, p);
        pmax = std::max(pmax, p);
        qmin = std::min(qmin, q);
        qmax = std::max(qmax, q);
    }
    const double extent = pmax - pmin;
    const auto back = [&](double p, double q) { return Point{p * c + q * s, -p * s + q * c}; };
    std::vector<Path> clips;
    for (int i = 0; i < n; ++i) {
        const double e = fade.end, st = fade.start;
        const double t = pmin + (e - static_cast<double>(i) / (n - 1) * (e - st)) * extent;
        const Path quad{MoveTo{back(pmin - 1, qmin - 1)}, LineTo{back(t, qmin - 1)},
                        LineTo{back(t, qmax + 1)}, LineTo{back(pmin - 1, qmax + 1)}, ClosePath{}};
        clips.push_back(geometry::transformed(quad, item.transform));
    }
    return clips;
}

Path translated_path(const Path& path, double dx, double dy) {
    return geometry::transformed(path, Affine::translate(dx, dy));
}

void shadow_nodes(const Document& document, const Shadow& shadow, const Path& frame_path, bool area,
                  bool line, double stroke_width, std::vector<SceneNode>& out) {
    Path shape;
    double spread = 0.0;
    if (area && !line) {
        shape = frame_path;
        spread = stroke_width / 2.0;
    } else {
        shape = stroke_outline_of(frame_path, stroke_width, 0.05);
    }
    shape = translated_path(shape, shadow.x, shadow.y);
    const Color color = resolve_color(document, shadow.color);
    const bool blurred = shadow.blur >= 0.5;
    const int n = blurred ? kShadowSteps : 1;
    const float a = 1.0f - std::pow(1.0f - shadow.opacity, 1.0f / static_cast<float>(n));
    for (int i = 1; i <= n; ++i) {
        GroupNode group;
        group.opacity = a;
        group.children.push_back(PathNode{shape, std::nullopt, SolidPaint{color}});
        if (blurred || spread > 0.0) {
            const double g = blurred ? i * shadow.blur / n + spread : spread;
            SceneStroke stroke{{}, SolidPaint{color}, 2.0 * g, true};
            group.children.push_back(PathNode{shape, std::move(stroke), std::nullopt});
        }
        out.push_back(std::move(group));
    }
}

}  // namespace

bool item_left_out(const Document& document, const Item& item, bool exporting) {
    if (item.hidden) return true;
    if (const Layer* layer = find_layer(document, item.layer)) {
        if (!layer->visible) return true;
        if (exporting && !layer->printable) return true;
    }
    return false;
}

Rect page_bleed_box(const Document& document, std::size_t page_index, double width, double height) {
    const Insets& bleed = document.setup.bleed;
    double left = bleed.left, right = bleed.right;
    if (document.setup.facing && page_index % 2 == 1) std::swap(left, right);
    return {-left, -bleed.top, width + right, height + bleed.bottom};
}

void sort_items_by_layer(std::vector<PageDisplayItem>& entries, const Document& document) {
    if (document.layers.empty()) return;
    const auto key = [&](const PageDisplayItem& entry) {
        for (std::size_t i = 0; i < document.layers.size(); ++i)
            if (document.layers[i].id == entry.item->layer) return i;
        return std::numeric_limits<std::size_t>::max();
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const PageDisplayItem& a, const PageDisplayItem& b) { return key(a) < key(b); });
}

std::vector<SceneNode> feather_layers(const std::vector<SceneNode>& nodes, const std::vector<Path>& clips) {
    std::vector<SceneNode> out;
    const std::size_t n = clips.size();
    for (std::size_t i = 0; i < n; ++i) {
        GroupNode group;
        group.children = nodes;
        group.clip = clips[i];
        group.opacity = 1.0f / static_cast<float>(n - i);
        out.push_back(std::move(group));
    }
    return out;
}

PageScene page_outline(const Document& document, std::size_t page_index) {
    if (page_index < document.pages.size())
        return page_outline(document, document.pages[page_index], page_index);
    PageScene scene;
    scene.page_index = page_index;
    scene.width = document.setup.width;
    scene.height = document.setup.height;
    scene.bleed_box = page_bleed_box(document, page_index, scene.width, scene.height);
    return scene;
}

PageScene page_outline(const Document& document, const Page& page, std::size_t page_index) {
    PageScene scene;
    scene.page_index = page_index;
    scene.width = page.size ? page.size->width : document.setup.width;
    scene.height = page.size ? page.size->height : document.setup.height;
    scene.bleed_box = page_bleed_box(document, page_index, scene.width, scene.height);
    return scene;
}

PageScene draw_page_items(const Document& document, const FrameTextSource& text, std::size_t page_index,
                          bool exporting) {
    PageScene scene = page_outline(document, page_index);
    std::vector<PageDisplayItem> entries = page_display_items(document, page_index);
    if (entries.size() >= 2) sort_items_by_layer(entries, document);
    for (const PageDisplayItem& entry : entries) {
        const bool from_template = std::holds_alternative<TemplateSource>(entry.source);
        item_scene(document, text, *entry.item, from_template, page_index, exporting, scene.nodes);
    }
    return scene;
}

void item_scene(const Document& document, const FrameTextSource& text, const Item& item, bool from_template,
                std::uint64_t page_index, bool exporting, std::vector<SceneNode>& nodes) {
    if (item_left_out(document, item, exporting)) return;
    const ResolvedAppearance look = compose::resolve_object_style(document.styles.objects, item);

    const Shape* own_shape = std::get_if<Shape>(&item.kind);
    std::optional<Shape> shape = item.frame_shape;
    if (!shape && own_shape) shape = *own_shape;
    Path frame_path =
        geometry::transformed(frame_shape_path(shape, item.bounds, look.corner_radius), item.transform);

    std::optional<ComposedFrameView> composed;
    if (as_text_frame(item)) {
        composed = text.find_frame(item.id, from_template, page_index);
        if (composed && composed->auto_height) {
            const double bottom = std::isnan(composed->text_bottom)
                                      ? composed->box.y1
                                      : std::max(composed->box.y1, composed->text_bottom);
            frame_path = geometry::transformed(
                rectangle_path({composed->box.x0, composed->box.y0, composed->box.x1, bottom}),
                composed->transform);
        }
    }
    const Rect box = geometry::path_bounds(frame_path).value_or(Rect{});
    const bool line = own_shape && std::holds_alternative<Line>(*own_shape);
    const ImageFrame* picture = as_image_frame(item);
    const bool has_fill = look.fill && !std::holds_alternative<NoPaint>(*look.fill);
    const bool area = (picture && picture->asset) || (!line && has_fill);

    const std::optional<SceneStroke> stroke =
        stroke_to_scene(document, look.stroke.paint, look.stroke.width, look.stroke.dash, box);
    const double stroke_width = stroke ? stroke->width : 0.0;

    std::vector<SceneNode> front;
    if (look.shadow && (stroke_width > 0.0 || area))
        shadow_nodes(document, *look.shadow, frame_path, area, line, stroke_width, front);

    std::vector<SceneNode> content;
    if (!line && look.fill) {
        if (auto fill = paint_to_scene(document, *look.fill, box))
            content.push_back(PathNode{frame_path, std::nullopt, std::move(*fill)});
    }

    if (as_text_frame(item) && composed) {
        for (const Item& anchored : text.append_text(item.id, from_template, page_index, content))
            item_scene(document, text, anchored, from_template, page_index, exporting, content);
    } else if (picture && picture->asset) {
        const auto asset = std::find_if(document.assets.begin(), document.assets.end(),
                                        [&](const PictureAsset& a) { return a.id == *picture->asset; });
        if (asset != document.assets.end()) {
            const Rect place = picture_placement(*picture, item.bounds, asset->width, asset->height);
            PictureNode node;
            node.clip = frame_path;
            node.bytes = asset->data.shared();
            node.length = asset->data->size();
            node.picture_id = asset->id;
            node.pixel_width = asset->width;
            node.pixel_height = asset->height;
            node.placement = item.transform *
                             Affine{place.x1 - place.x0, 0.0, 0.0, place.y1 - place.y0, place.x0, place.y0};
            content.push_back(std::move(node));
        }
    } else if (const Group* group = as_group(item)) {
        for (const Item& child : group->items)
            item_scene(document, text, child, from_template, page_index, exporting, content);
    }

    if (stroke) {
        if (look.stroke.dash == DashStyle::Striped) {
            Path outer = stroke_outline_of(frame_path, stroke->width, 0.05);
            Path inner = stroke_outline_of(frame_path, stroke->width / 3.0, 0.05);
            Path reversed = reversed_subpaths(inner);
            outer.insert(outer.end(), reversed.begin(), reversed.end());
            content.push_back(PathNode{std::move(outer), std::nullopt, stroke->paint});
        } else {
            content.push_back(PathNode{frame_path, stroke, std::nullopt});
        }
        if (line) {
            const Point a{item.bounds.x0, item.bounds.y0};
            const Point b{item.bounds.x1, item.bounds.y1};
            for (const auto& [kind, tip, from] :
                 {std::tuple{look.stroke.start, a, b}, std::tuple{look.stroke.end, b, a}}) {
                if (auto head = arrowhead_path(kind, tip, from, stroke->width))
                    content.push_back(
                        PathNode{geometry::transformed(*head, item.transform), std::nullopt, stroke->paint});
            }
        }
    }

    if (item.link && layout::model::is_followable(*item.link)) {
        LinkTarget target = std::holds_alternative<UrlLink>(*item.link)
                                ? LinkTarget{UrlTarget{std::get<UrlLink>(*item.link).url}}
                                : LinkTarget{PageTarget{std::get<PageLink>(*item.link).index}};
        content.push_back(LinkNode{std::move(target), box});
    }

    const bool feathered = look.feather > 0.0 && !is_line_shape(shape);
    if (feathered) {
        const int n = look.fade ? 4 : 8;
        content = feather_layers(content, feather_clips(item, shape, look.feather, look.corner_radius, n));
    }
    if (look.fade) {
        const int n = look.feather > 0.0 ? 4 : 8;
        content = feather_layers(content, fade_clips(item, *look.fade, n));
    }

    front.insert(front.end(), std::make_move_iterator(content.begin()),
                 std::make_move_iterator(content.end()));
    if (look.opacity >= 1.0f && look.blend == BlendMode::Normal) {
        nodes.insert(nodes.end(), std::make_move_iterator(front.begin()),
                     std::make_move_iterator(front.end()));
    } else {
        GroupNode group;
        group.children = std::move(front);
        group.opacity = look.opacity;
        group.blend = look.blend;
        nodes.push_back(std::move(group));
    }
}

}  // namespace layout::scene
