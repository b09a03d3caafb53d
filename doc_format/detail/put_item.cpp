#include <array>
#include <cmath>

#include "doc_format/detail/put.hpp"
#include "doc_format/variant_names.hpp"

namespace doc_format::detail {
namespace {

constexpr std::array<std::string_view, 13> item_keys = {
    "id",    "name",       "layer",  "kind",   "bounds", "transform", "frame_shape",
    "style", "appearance", "locked", "hidden", "link",   "overrides",
};

template <typename Out>
void number(Out& out, std::string_view name, double value, double replacement) {
    out.key(name);
    out.number(finite_or(value, replacement));
}

template <typename Out>
void point(Out& out, const model::Point& p) {
    out.begin_object();
    number(out, "x", p.x, 0.0);
    number(out, "y", p.y, 0.0);
    out.end_object();
}

template <typename Out>
void path_element(Out& out, const model::PathElement& element) {
    if (std::holds_alternative<geometry::ClosePath>(element)) {
        out.text("ClosePath");
        return;
    }
    out.begin_object();
    if (const auto* move = std::get_if<geometry::MoveTo>(&element)) {
        out.key("MoveTo");
        point(out, move->to);
    } else if (const auto* line = std::get_if<geometry::LineTo>(&element)) {
        out.key("LineTo");
        point(out, line->to);
    } else if (const auto* quad = std::get_if<geometry::QuadTo>(&element)) {
        out.key("QuadTo");
        out.begin_array();
        point(out, quad->control);
        point(out, quad->to);
        out.end_array();
    } else {
        const auto& curve = std::get<geometry::CurveTo>(element);
        out.key("CurveTo");
        out.begin_array();
        point(out, curve.control1);
        point(out, curve.control2);
        point(out, curve.to);
        out.end_array();
    }
    out.end_object();
}

template <typename Out>
void rect(Out& out, const model::Rect& r) {
    out.begin_object();
    number(out, "x0", r.x0, 0.0);
    number(out, "y0", r.y0, 0.0);
    number(out, "x1", r.x1, 0.0);
    number(out, "y1", r.y1, 0.0);
    out.end_object();
}

// A transform with a coefficient that is not finite is written as the identity.
template <typename Out>
void transform(Out& out, const model::Affine& t) {
    const std::array<double, 6> given = {t.a, t.b, t.c, t.d, t.e, t.f};
    bool finite = true;
    for (double v : given) finite = finite && std::isfinite(v);
    const std::array<double, 6> written =
        finite ? given : std::array<double, 6>{1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    out.begin_array();
    for (double v : written) out.number(v);
    out.end_array();
}

template <typename Out>
void text_frame(Out& out, const model::TextFrame& frame) {
    out.begin_object();
    out.key("story");
    out.integer(frame.story);
    out.key("columns");
    out.integer(frame.columns);
    number(out, "gutter", frame.gutter, 12.0);
    out.key("vertical");
    out.text(names::of(names::vertical_align, frame.vertical));
    out.key("auto_height");
    out.boolean(frame.auto_height);
    out.key("balance");
    out.boolean(frame.balance);
    if (frame.path) {
        out.key("path");
        out.begin_object();
        number(out, "start", frame.path->start, 0.0);
        out.key("flip");
        out.boolean(frame.path->flip);
        number(out, "shift", frame.path->shift, 0.0);
        out.end_object();
    }
    out.end_object();
}

template <typename Out>
void image_frame(Out& out, const model::ImageFrame& frame) {
    out.begin_object();
    out.key("asset");
    if (frame.asset)
        out.integer(*frame.asset);
    else
        out.null();
    out.key("fit");
    out.text(names::of(names::image_fit, frame.fit));
    // Both coordinates go to 0 when either is not finite, as reading repairs them.
    const bool finite = std::isfinite(frame.offset.x) && std::isfinite(frame.offset.y);
    out.key("offset");
    out.begin_array();
    out.number(finite ? frame.offset.x : 0.0);
    out.number(finite ? frame.offset.y : 0.0);
    out.end_array();
    number(out, "scale", frame.scale, 1.0);
    out.end_object();
}

template <typename Out>
void kind(Out& out, const model::ItemKind& kind) {
    out.begin_object();
    if (const auto* text = std::get_if<model::TextFrame>(&kind)) {
        out.key("Text");
        text_frame(out, *text);
    } else if (const auto* image = std::get_if<model::ImageFrame>(&kind)) {
        out.key("Image");
        image_frame(out, *image);
    } else if (const auto* shape = std::get_if<model::Shape>(&kind)) {
        out.key("Shape");
        put_shape(out, *shape);
    } else {
        out.key("Group");
        put_items(out, std::get<model::Group>(kind).items);
    }
    out.end_object();
}

template <typename Out>
void stroke(Out& out, const model::Stroke& s) {
    out.begin_object();
    out.key("paint");
    put_paint(out, s.paint);
    number(out, "width", s.width, 1.0);
    out.key("dash");
    out.text(names::of(names::dash_style, s.dash));
    out.key("start");
    out.text(names::of(names::arrowhead, s.start));
    out.key("end");
    out.text(names::of(names::arrowhead, s.end));
    out.end_object();
}

template <typename Out>
void shadow(Out& out, const model::Shadow& s) {
    out.begin_object();
    out.key("on");
    out.boolean(s.on);
    number(out, "x", s.x, 0.0);
    number(out, "y", s.y, 0.0);
    number(out, "blur", s.blur, 0.0);
    out.key("color");
    put_color_ref(out, s.color);
    out.key("opacity");
    out.number(finite_or(s.opacity, 0.0));
    out.end_object();
}

template <typename Out>
void fade(Out& out, const model::Fade& f) {
    out.begin_object();
    out.key("on");
    out.boolean(f.on);
    out.key("start");
    out.number(finite_or(f.start, 0.0));
    out.key("end");
    out.number(finite_or(f.end, 1.0));
    number(out, "angle", f.angle, 0.0);
    out.end_object();
}

}  // namespace

template <typename Out>
void put_insets(Out& out, const model::Insets& insets) {
    out.begin_object();
    number(out, "top", insets.top, 0.0);
    number(out, "left", insets.left, 0.0);
    number(out, "bottom", insets.bottom, 0.0);
    number(out, "right", insets.right, 0.0);
    out.end_object();
}

template <typename Out>
void put_link(Out& out, const model::Link& link) {
    out.begin_object();
    if (const auto* url = std::get_if<model::UrlLink>(&link)) {
        out.key("Url");
        out.text(url->url);
    } else {
        out.key("Page");
        out.integer(std::get<model::PageLink>(link).index);
    }
    out.end_object();
}

template <typename Out>
void put_shape(Out& out, const model::Shape& shape) {
    if (std::holds_alternative<model::Rectangle>(shape)) {
        out.text("Rectangle");
    } else if (std::holds_alternative<model::Ellipse>(shape)) {
        out.text("Ellipse");
    } else if (std::holds_alternative<model::Line>(shape)) {
        out.text("Line");
    } else if (const auto* polygon = std::get_if<model::Polygon>(&shape)) {
        out.begin_object();
        out.key("Polygon");
        out.begin_object();
        out.key("sides");
        out.integer(polygon->sides);
        number(out, "star_inset", polygon->star_inset, 0.0);
        out.end_object();
        out.end_object();
    } else {
        out.begin_object();
        out.key("Path");
        out.begin_array();
        for (const model::PathElement& element : std::get<model::Path>(shape).elements)
            path_element(out, element);
        out.end_array();
        out.end_object();
    }
}

template <typename Out>
void put_appearance(Out& out, const model::Appearance& a) {
    out.begin_object();
    if (a.fill) {
        out.key("fill");
        put_paint(out, *a.fill);
    }
    if (a.stroke) {
        out.key("stroke");
        stroke(out, *a.stroke);
    }
    if (a.corner_radius) number(out, "corner_radius", *a.corner_radius, 0.0);
    if (a.opacity) {
        out.key("opacity");
        out.number(finite_or(*a.opacity, 1.0));
    }
    if (a.blend) {
        out.key("blend");
        out.text(names::of(names::blend_mode, *a.blend));
    }
    if (a.wrap) {
        out.key("wrap");
        out.begin_object();
        out.key("mode");
        out.text(names::of(names::wrap_mode, a.wrap->mode));
        out.key("offset");
        put_insets(out, a.wrap->offset);
        out.end_object();
    }
    if (a.inset) {
        out.key("inset");
        put_insets(out, *a.inset);
    }
    if (a.shadow) {
        out.key("shadow");
        shadow(out, *a.shadow);
    }
    if (a.feather) number(out, "feather", *a.feather, 0.0);
    if (a.fade) {
        out.key("fade");
        fade(out, *a.fade);
    }
    out.end_object();
}

template <typename Out>
void put_overrides(Out& out, std::optional<model::Id> overrides) {
    out.key("overrides");
    if (overrides)
        out.integer(*overrides);
    else
        out.null();
}

template <typename Out>
void put_item(Out& out, const model::Item& item) {
    out.begin_object();
    out.key("id");
    out.integer(item.id);
    out.key("name");
    out.text(item.name);
    out.key("layer");
    out.integer(item.layer);
    out.key("kind");
    kind(out, item.kind);
    out.key("bounds");
    rect(out, item.bounds);
    out.key("transform");
    transform(out, item.transform);
    out.key("frame_shape");
    if (item.frame_shape)
        put_shape(out, *item.frame_shape);
    else
        out.null();
    out.key("style");
    if (item.style)
        out.text(*item.style);
    else
        out.null();
    out.key("appearance");
    put_appearance(out, item.appearance);
    out.key("locked");
    out.boolean(item.locked);
    out.key("hidden");
    out.boolean(item.hidden);
    out.key("link");
    if (item.link)
        put_link(out, *item.link);
    else
        out.null();
    put_overrides(out, item.overrides);
    put_extra(out, item.extra, item_keys);
    out.end_object();
}

template <typename Out>
void put_items(Out& out, const std::vector<model::Item>& items) {
    out.begin_array();
    for (const model::Item& item : items) put_item(out, item);
    out.end_array();
}

DOC_FORMAT_INSTANTIATE(put_insets, const model::Insets&);
DOC_FORMAT_INSTANTIATE(put_link, const model::Link&);
DOC_FORMAT_INSTANTIATE(put_shape, const model::Shape&);
DOC_FORMAT_INSTANTIATE(put_appearance, const model::Appearance&);
DOC_FORMAT_INSTANTIATE(put_overrides, std::optional<model::Id>);
DOC_FORMAT_INSTANTIATE(put_item, const model::Item&);
DOC_FORMAT_INSTANTIATE(put_items, const std::vector<model::Item>&);

}  // namespace doc_format::detail
