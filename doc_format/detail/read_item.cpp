#include "base/try.hpp"
#include "doc_format/detail/read.hpp"
#include "doc_format/variant_names.hpp"

namespace doc_format::detail {

namespace json = base::json;

constexpr std::array<std::string_view, 7> text_frame_keys = {"story",       "columns", "gutter", "vertical",
                                                             "auto_height", "balance", "path"};
const Schema text_frame_schema{"TextFrame", text_frame_keys, first_n(3), first_n(3)};
constexpr std::array<std::string_view, 4> image_frame_keys = {"asset", "fit", "offset", "scale"};
const Schema image_frame_schema{"ImageFrame", image_frame_keys, bits({1}), bits({1})};

namespace {

constexpr std::array<std::string_view, 13> item_keys = {
    "id",    "name",       "layer",  "kind",   "bounds", "transform", "frame_shape",
    "style", "appearance", "locked", "hidden", "link",   "overrides",
};
constexpr std::array<std::string_view, 3> path_text_keys = {"start", "flip", "shift"};
constexpr Schema path_text_schema{"PathText", path_text_keys, 0, 0};
constexpr std::array<std::string_view, 2> point_keys = {"x", "y"};
constexpr Schema point_schema{"Point", point_keys, first_n(2), first_n(2)};
constexpr std::array<std::string_view, 4> rect_keys = {"x0", "y0", "x1", "y1"};
constexpr std::array<std::string_view, 2> polygon_keys = {"sides", "star_inset"};
constexpr Schema polygon_schema{"Polygon", polygon_keys, first_n(2), first_n(2)};

constexpr std::array<std::string_view, 4> kind_names = {"Text", "Image", "Shape", "Group"};
constexpr std::array<std::string_view, 5> shape_names = {"Rectangle", "Ellipse", "Polygon", "Line", "Path"};
constexpr std::array<std::string_view, 5> path_el_names = {"MoveTo", "LineTo", "QuadTo", "CurveTo",
                                                           "ClosePath"};

constexpr std::array<std::string_view, 10> appearance_keys = {
    "fill", "stroke", "corner_radius", "opacity", "blend", "wrap", "inset", "shadow", "feather", "fade",
};
constexpr std::array<std::string_view, 5> stroke_keys = {"paint", "width", "dash", "start", "end"};
constexpr Schema stroke_schema{"Stroke", stroke_keys, first_n(3), first_n(3)};
constexpr std::array<std::string_view, 2> wrap_keys = {"mode", "offset"};
constexpr Schema wrap_schema{"Wrap", wrap_keys, first_n(2), first_n(2)};
constexpr std::array<std::string_view, 6> shadow_keys = {"on", "x", "y", "blur", "color", "opacity"};
constexpr Schema shadow_schema{"Shadow", shadow_keys, first_n(6), first_n(6)};
constexpr std::array<std::string_view, 4> fade_keys = {"on", "start", "end", "angle"};
constexpr Schema fade_schema{"Fade", fade_keys, first_n(4), first_n(4)};
constexpr std::array<std::string_view, 4> object_style_keys = {"id", "name", "based_on", "appearance"};
constexpr Schema object_style_schema{"ObjectStyle", object_style_keys, bits({0, 1, 3}), bits({0, 1, 3})};

Read<model::Point> read_point(const Value& value) {
    model::Point p;
    BASE_TRY(read_record(value, point_schema, [&](std::size_t i, const Value& v) -> Ok {
        return put(json::read_f64(v), i == 0 ? p.x : p.y);
    }));
    return p;
}

// A fixed number of numbers or points, as an array only.
template <typename T, std::size_t N, typename Element>
Ok read_tuple(const Value& value, std::array<T*, N> out, std::string_view expected, Element&& element) {
    if (!value.is_array()) return std::unexpected(ReadError::invalid_type(value, expected));
    const auto items = value.items();
    for (std::size_t i = 0; i < items.size() && i < N; ++i) BASE_TRY(put(element(items[i]), *out[i]));
    if (items.size() < N) return std::unexpected(ReadError::invalid_length(items.size(), expected));
    if (items.size() > N)
        return std::unexpected(ReadError::invalid_length(items.size(), "fewer elements in array"));
    return {};
}

Read<model::PathElement> read_path_el(const Value& value) {
    BASE_TRY_INTO(variant, json::read_variant(value, path_el_names));
    switch (variant->index) {
        case 0:
        case 1: {
            BASE_TRY_INTO(data, expect_data(*variant, "newtype variant"));
            BASE_TRY_INTO(p, read_point(**data));
            if (variant->index == 0) return model::PathElement{geometry::MoveTo{*p}};
            return model::PathElement{geometry::LineTo{*p}};
        }
        case 2:
        case 3: {
            BASE_TRY_INTO(data, expect_data(*variant, "tuple variant"));
            const Value& v = **data;
            if (v.is_null())
                return std::unexpected(ReadError::invalid_type(std::string("unit variant"), "tuple variant"));
            if (!v.is_array()) return std::unexpected(ReadError::invalid_type(v, "tuple variant"));
            if (variant->index == 2) {
                geometry::QuadTo q;
                BASE_TRY(read_tuple(v, std::array<model::Point*, 2>{&q.control, &q.to},
                                    "tuple variant PathEl::QuadTo with 2 elements", read_point));
                return model::PathElement{q};
            }
            geometry::CurveTo c;
            BASE_TRY(read_tuple(v, std::array<model::Point*, 3>{&c.control1, &c.control2, &c.to},
                                "tuple variant PathEl::CurveTo with 3 elements", read_point));
            return model::PathElement{c};
        }
        default:
            BASE_TRY(expect_unit(*variant));
            return model::PathElement{geometry::ClosePath{}};
    }
}

Read<model::TextFrame> read_text_frame(const Value& value) {
    model::TextFrame f;
    f.columns = 1;
    BASE_TRY(read_record(value, text_frame_schema,
                         [&](std::size_t i, const Value& v) { return read_text_frame_field(i, v, f); }));
    return f;
}

Read<model::ImageFrame> read_image_frame(const Value& value) {
    model::ImageFrame f;
    BASE_TRY(read_record(value, image_frame_schema,
                         [&](std::size_t i, const Value& v) { return read_image_frame_field(i, v, f); }));
    return f;
}

Read<model::ItemKind> read_item_kind(const Value& value) {
    BASE_TRY_INTO(variant, json::read_variant(value, kind_names));
    BASE_TRY_INTO(data, expect_data(*variant, "newtype variant"));
    switch (variant->index) {
        case 0: {
            BASE_TRY_INTO(f, read_text_frame(**data));
            return model::ItemKind{std::move(*f)};
        }
        case 1: {
            BASE_TRY_INTO(f, read_image_frame(**data));
            return model::ItemKind{std::move(*f)};
        }
        case 2: {
            BASE_TRY_INTO(s, read_shape_kind(**data));
            return model::ItemKind{std::move(*s)};
        }
        default: {
            model::Group group;
            BASE_TRY(read_items(**data, group.items));
            return model::ItemKind{std::move(group)};
        }
    }
}

template <typename Enum, std::size_t N>
auto unit_enum(const std::array<std::string_view, N>& table) {
    return [&table](const Value& v) { return read_unit_enum<Enum>(v, table); };
}

Read<model::Stroke> read_stroke(const Value& value) {
    model::Stroke s;
    BASE_TRY(read_record(value, stroke_schema, [&](std::size_t i, const Value& v) -> Ok {
        switch (i) {
            case 0:
                return put(read_paint(v), s.paint);
            case 1:
                return put(json::read_f64(v), s.width);
            case 2:
                return put(read_unit_enum<model::DashStyle>(v, names::dash_style), s.dash);
            case 3:
                return put(read_unit_enum<model::Arrowhead>(v, names::arrowhead), s.start);
            default:
                return put(read_unit_enum<model::Arrowhead>(v, names::arrowhead), s.end);
        }
    }));
    return s;
}

Read<model::Wrap> read_wrap(const Value& value) {
    model::Wrap w;
    BASE_TRY(read_record(value, wrap_schema, [&](std::size_t i, const Value& v) -> Ok {
        if (i == 0) return put(read_unit_enum<model::WrapMode>(v, names::wrap_mode), w.mode);
        return put(read_insets(v), w.offset);
    }));
    return w;
}

Read<model::Shadow> read_shadow(const Value& value) {
    model::Shadow s;
    BASE_TRY(read_record(value, shadow_schema, [&](std::size_t i, const Value& v) -> Ok {
        switch (i) {
            case 0:
                return put(json::read_bool(v), s.on);
            case 1:
                return put(json::read_f64(v), s.x);
            case 2:
                return put(json::read_f64(v), s.y);
            case 3:
                return put(json::read_f64(v), s.blur);
            case 4:
                return put(read_color_ref(v), s.color);
            default:
                return put(read_f32_or(v, 0.0f), s.opacity);
        }
    }));
    return s;
}

Read<model::Fade> read_fade(const Value& value) {
    model::Fade f;
    BASE_TRY(read_record(value, fade_schema, [&](std::size_t i, const Value& v) -> Ok {
        switch (i) {
            case 0:
                return put(json::read_bool(v), f.on);
            case 1:
                return put(read_f32_or(v, 0.0f), f.start);
            case 2:
                return put(read_f32_or(v, 1.0f), f.end);
            default:
                return put(json::read_f64(v), f.angle);
        }
    }));
    return f;
}

}  // namespace

Ok read_text_frame_field(std::size_t i, const Value& v, model::TextFrame& f) {
    switch (i) {
        case 0:
            return put(json::read_u64(v), f.story);
        case 1:
            return put(json::read_u16(v), f.columns);
        case 2:
            return put(json::read_f64(v), f.gutter);
        case 3:
            return put(read_vertical_align(v), f.vertical);
        case 4:
            return put(json::read_bool(v), f.auto_height);
        case 5:
            return put(json::read_bool(v), f.balance);
        default:
            return read_optional(v, f.path, [](const Value& p) -> Read<model::PathText> {
                model::PathText t;
                BASE_TRY(read_record(p, path_text_schema, [&](std::size_t k, const Value& e) -> Ok {
                    if (k == 1) return put(json::read_bool(e), t.flip);
                    return put(json::read_f64(e), k == 0 ? t.start : t.shift);
                }));
                return t;
            });
    }
}

Ok read_image_frame_field(std::size_t i, const Value& v, model::ImageFrame& f) {
    switch (i) {
        case 0:
            return read_optional(v, f.asset, [](const Value& a) { return json::read_u64(a); });
        case 1:
            return put(read_unit_enum<model::ImageFit>(v, names::image_fit), f.fit);
        case 2:
            return read_tuple(v, std::array<double*, 2>{&f.offset.x, &f.offset.y}, "a tuple of size 2",
                              [](const Value& n) { return json::read_f64(n); });
        default:
            return put(json::read_f64(v), f.scale);
    }
}

const Schema item_schema{"Item", item_keys, bits({0, 2, 3, 4}), bits({0, 2, 3, 4}), true};
const Schema rect_schema{"Rect", rect_keys, first_n(4), first_n(4)};
const Schema appearance_schema{"Appearance", appearance_keys, 0, 0};

Read<model::Shape> read_shape_kind(const Value& value) {
    BASE_TRY_INTO(variant, json::read_variant(value, shape_names));
    switch (variant->index) {
        case 0:
            BASE_TRY(expect_unit(*variant));
            return model::Shape{model::Rectangle{}};
        case 1:
            BASE_TRY(expect_unit(*variant));
            return model::Shape{model::Ellipse{}};
        case 3:
            BASE_TRY(expect_unit(*variant));
            return model::Shape{model::Line{}};
        case 2: {
            BASE_TRY_INTO(data, struct_variant_data(*variant));
            model::Polygon polygon;
            BASE_TRY(read_record(**data, polygon_schema, [&](std::size_t i, const Value& v) -> Ok {
                return i == 0 ? put(json::read_u16(v), polygon.sides)
                              : put(json::read_f64(v), polygon.star_inset);
            }));
            return model::Shape{polygon};
        }
        default: {
            BASE_TRY_INTO(data, expect_data(*variant, "newtype variant"));
            model::Path path;
            BASE_TRY(read_list(**data, path.elements, read_path_el));
            return model::Shape{std::move(path)};
        }
    }
}

Ok read_appearance_field(std::size_t i, const Value& v, model::Appearance& a) {
    auto f64 = [](const Value& n) { return json::read_f64(n); };
    switch (i) {
        case 0:
            return read_optional(v, a.fill, read_paint);
        case 1:
            return read_optional(v, a.stroke, read_stroke);
        case 2:
            return read_optional(v, a.corner_radius, f64);
        case 3:
            return read_optional(v, a.opacity, [](const Value& n) { return read_f32_or(n, 1.0f); });
        case 4:
            return read_optional(v, a.blend, unit_enum<model::BlendMode>(names::blend_mode));
        case 5:
            return read_optional(v, a.wrap, read_wrap);
        case 6:
            return read_optional(v, a.inset, read_insets);
        case 7:
            return read_optional(v, a.shadow, read_shadow);
        case 8:
            return read_optional(v, a.feather, f64);
        default:
            return read_optional(v, a.fade, read_fade);
    }
}

Read<model::Appearance> read_appearance(const Value& value) {
    model::Appearance a;
    BASE_TRY(read_record(value, appearance_schema,
                         [&](std::size_t i, const Value& v) { return read_appearance_field(i, v, a); }));
    return a;
}

Read<model::ObjectStyle> read_object_style(const Value& value) {
    model::ObjectStyle s;
    BASE_TRY(read_record(value, object_style_schema, [&](std::size_t i, const Value& v) -> Ok {
        switch (i) {
            case 0:
                return put(read_text(v), s.id);
            case 1:
                return put(read_text(v), s.name);
            case 2:
                return read_optional(v, s.based_on, read_text);
            default:
                return put(read_appearance(v), s.appearance);
        }
    }));
    return s;
}

Ok read_rect_field(std::size_t i, const Value& v, model::Rect& rect) {
    double* fields[] = {&rect.x0, &rect.y0, &rect.x1, &rect.y1};
    return put(json::read_f64(v), *fields[i]);
}

Ok read_transform_element(std::size_t i, const Value& v, model::Affine& t) {
    double* fields[] = {&t.a, &t.b, &t.c, &t.d, &t.e, &t.f};
    return put(json::read_f64(v), *fields[i]);
}

Ok read_item_field(std::size_t i, const Value& v, model::Item& item) {
    switch (i) {
        case 0:
            return put(json::read_u64(v), item.id);
        case 1:
            return put(read_text(v), item.name);
        case 2:
            return put(json::read_u64(v), item.layer);
        case 3:
            return put(read_item_kind(v), item.kind);
        case 4:
            return read_record(v, rect_schema, [&](std::size_t k, const Value& n) {
                return read_rect_field(k, n, item.bounds);
            });
        case 5: {
            model::Affine& t = item.transform;
            return read_tuple(v, std::array<double*, 6>{&t.a, &t.b, &t.c, &t.d, &t.e, &t.f},
                              "an array of length 6", [](const Value& n) { return json::read_f64(n); });
        }
        case 6:
            return read_optional(v, item.frame_shape, read_shape_kind);
        case 7:
            return read_optional(v, item.style, read_text);
        case 8:
            return put(read_appearance(v), item.appearance);
        case 9:
            return put(json::read_bool(v), item.locked);
        case 10:
            return put(json::read_bool(v), item.hidden);
        case 11:
            return put(read_link_target(v), item.link);
        default:
            return read_optional(v, item.overrides, [](const Value& n) { return json::read_u64(n); });
    }
}

Ok read_item_into(const Value& value, model::Item& item) {
    if (!value.is_object()) return std::unexpected(ReadError::invalid_type(value, "struct Item"));
    return read_record(
        value, item_schema, [&](std::size_t i, const Value& v) { return read_item_field(i, v, item); },
        &item.extra);
}

Read<model::Item> read_item(const Value& value) {
    model::Item item;
    BASE_TRY(read_item_into(value, item));
    return item;
}

Ok read_items(const Value& value, std::vector<model::Item>& out) {
    return read_list(value, out, read_item);
}

}  // namespace doc_format::detail
