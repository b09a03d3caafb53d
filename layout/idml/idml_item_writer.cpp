#include "layout/idml/idml_item_writer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/base64.hpp"
#include "layout/idml/idml_effects.hpp"
#include "layout/idml/idml_fitting.hpp"
#include "layout/idml/idml_gradients.hpp"
#include "layout/idml/idml_layers.hpp"
#include "layout/idml/idml_line_ends.hpp"
#include "layout/idml/idml_write_format.hpp"
#include "layout/model/frame_shape.hpp"

namespace layout::idml {

using namespace layout::model;
using geometry::Point;

namespace {

constexpr std::size_t kMaxWrittenSubpaths = 1000;

struct WrittenPoint {
    Point anchor, left, right;
};
struct Subpath {
    std::vector<WrittenPoint> points;
    bool open = true;
};

std::string point_text(Point p) {
    return idml_number(p.x) + " " + idml_number(p.y);
}

std::vector<Subpath> subpaths_of(const geometry::Path& path) {
    std::vector<Subpath> subpaths;
    Point current;
    auto ensure = [&] {
        if (subpaths.empty()) subpaths.push_back({{{current, current, current}}, true});
    };
    for (const auto& element : path) {
        if (const auto* move = std::get_if<geometry::MoveTo>(&element)) {
            subpaths.push_back({{{move->to, move->to, move->to}}, true});
            current = move->to;
        } else if (const auto* line = std::get_if<geometry::LineTo>(&element)) {
            ensure();
            subpaths.back().points.push_back({line->to, line->to, line->to});
            current = line->to;
        } else if (const auto* curve = std::get_if<geometry::CurveTo>(&element)) {
            ensure();
            subpaths.back().points.back().right = curve->control1;
            subpaths.back().points.push_back({curve->to, curve->control2, curve->to});
            current = curve->to;
        } else if (const auto* quad = std::get_if<geometry::QuadTo>(&element)) {
            ensure();
            const Point c1{current.x + (quad->control.x - current.x) * 2.0 / 3.0,
                           current.y + (quad->control.y - current.y) * 2.0 / 3.0};
            const Point c2{quad->to.x + (quad->control.x - quad->to.x) * 2.0 / 3.0,
                           quad->to.y + (quad->control.y - quad->to.y) * 2.0 / 3.0};
            subpaths.back().points.back().right = c1;
            subpaths.back().points.push_back({quad->to, c2, quad->to});
            current = quad->to;
        } else if (!subpaths.empty()) {
            Subpath& last = subpaths.back();
            last.open = false;
            if (last.points.size() > 1) {
                const Point a = last.points.front().anchor;
                const Point b = last.points.back().anchor;
                if (std::hypot(a.x - b.x, a.y - b.y) < 0.000001) {
                    last.points.front().left = last.points.back().left;
                    last.points.pop_back();
                }
            }
            current = last.points.front().anchor;
        }
    }
    std::erase_if(subpaths, [](const Subpath& s) { return s.points.empty(); });
    return subpaths;
}

std::string geometry_text(const geometry::Path& path) {
    std::string out = "<PathGeometry>";
    const auto subpaths = subpaths_of(path);
    for (std::size_t i = 0; i < subpaths.size() && i < kMaxWrittenSubpaths; ++i) {
        out += fmt::format("<GeometryPathType PathOpen=\"{}\"><PathPointArray>",
                           subpaths[i].open ? "true" : "false");
        for (const WrittenPoint& p : subpaths[i].points) {
            out += fmt::format("<PathPointType Anchor=\"{}\" LeftDirection=\"{}\" RightDirection=\"{}\"/>",
                               point_text(p.anchor), point_text(p.left), point_text(p.right));
        }
        out += "</PathPointArray></GeometryPathType>";
    }
    return out + "</PathGeometry>";
}

std::string element_for_shape(const Shape& shape) {
    if (std::holds_alternative<Rectangle>(shape)) return "Rectangle";
    if (std::holds_alternative<Ellipse>(shape)) return "Oval";
    if (std::holds_alternative<Polygon>(shape)) return "Polygon";
    if (std::holds_alternative<Line>(shape)) return "GraphicLine";
    const auto& elements = std::get<layout::model::Path>(shape).elements;
    const bool closed = std::any_of(elements.begin(), elements.end(), [](const geometry::PathElement& e) {
        return std::holds_alternative<geometry::ClosePath>(e);
    });
    // A line of fewer than two points is no line: Scribus fails on such a GraphicLine, not on a Polygon.
    const auto points = std::count_if(elements.begin(), elements.end(), [](const geometry::PathElement& e) {
        return !std::holds_alternative<geometry::ClosePath>(e);
    });
    return closed || points < 2 ? "Polygon" : "GraphicLine";
}

// Its lock, visibility and layer.
std::string item_state(const Document& document, const Item& item) {
    std::string out;
    if (item.locked) out += " Locked=\"true\"";
    if (item.hidden) out += " Visible=\"false\"";
    return out + idml_item_layer(document, item.layer);
}

std::string frame_neighbours(const Document& document, const TextFrame& frame, Id item) {
    for (const auto& story : document.stories) {
        if (story->id != frame.story) continue;
        const auto& frames = story->frames;
        const auto at = std::find(frames.begin(), frames.end(), item);
        if (at == frames.end()) break;
        const std::string previous = at == frames.begin() ? "n" : fmt::format("i{}", *(at - 1));
        const std::string next = at + 1 == frames.end() ? "n" : fmt::format("i{}", *(at + 1));
        return fmt::format(" PreviousTextFrame=\"{}\" NextTextFrame=\"{}\"", previous, next);
    }
    return " PreviousTextFrame=\"n\" NextTextFrame=\"n\"";
}

const char* dash_type(DashStyle dash) {
    switch (dash) {
        case DashStyle::Dashed:
            return "StrokeStyle/$ID/Dashed";
        case DashStyle::Dotted:
            return "StrokeStyle/$ID/Dotted";
        case DashStyle::Striped:
            return "StrokeStyle/$ID/ThinThin";
        case DashStyle::Solid:
            break;
    }
    return "StrokeStyle/$ID/Solid";
}

const char* wrap_mode(WrapMode mode) {
    switch (mode) {
        case WrapMode::BoundingBox:
            return "BoundingBoxTextWrap";
        case WrapMode::Contour:
            return "Contour";
        case WrapMode::Jump:
            return "JumpObjectTextWrap";
        case WrapMode::None:
            break;
    }
    return "None";
}

const char* vertical_text(VerticalAlign vertical) {
    switch (vertical) {
        case VerticalAlign::Center:
            return "CenterAlign";
        case VerticalAlign::Bottom:
            return "BottomAlign";
        case VerticalAlign::Justify:
            return "JustifyAlign";
        case VerticalAlign::Top:
            break;
    }
    return "TopAlign";
}

double finite_or_zero(double v) {
    return std::isfinite(v) ? v : 0.0;
}

std::string picture_text(const Document& document, const Item& item, const ImageFrame& frame) {
    if (!frame.asset) return {};
    const auto asset = std::find_if(document.assets.begin(), document.assets.end(),
                                    [&](const PictureAsset& a) { return a.id == *frame.asset; });
    if (asset == document.assets.end()) return {};
    const bool embedded = asset->width != 0 && asset->height != 0 && !asset->data->empty();
    if (!embedded) {
        // A linked picture that is not in the package keeps its link, so it comes back as a picture frame.
        std::string link;
        if (asset->source) {
            link = fmt::format("<Link Self=\"lnk{}\" LinkResourceURI=\"{}\" StoredState=\"Normal\"/>",
                               asset->id, escape_idml_text(*asset->source));
        }
        return fmt::format("<Image Self=\"img{}\" ItemTransform=\"1 0 0 1 0 0\">{}</Image>", asset->id, link);
    }
    const geometry::Rect box =
        picture_box(item.bounds, asset->width, asset->height, frame.fit, frame.offset, frame.scale);
    const geometry::Affine matrix{box.width() / asset->width,   0.0,    0.0,
                                  box.height() / asset->height, box.x0, box.y0};
    const std::string link = asset->source ? *asset->source : "file:" + asset->name;
    return fmt::format(
        "<Image Self=\"img{0}\" ItemTransform=\"{1}\"><Properties><Contents><![CDATA[{2}]]></Contents>"
        "<GraphicBounds Left=\"0\" Top=\"0\" Right=\"{3}\" Bottom=\"{4}\"/></Properties><Link "
        "Self=\"lnk{0}\" "
        "LinkResourceURI=\"{5}\" StoredState=\"Embedded\"/></Image>",
        asset->id, idml_matrix_text(matrix),
        base::base64::encode(std::span(asset->data->data(), asset->data->size())), asset->width,
        asset->height, escape_idml_text(link));
}

}  // namespace

std::string idml_matrix_text(const geometry::Affine& m) {
    return fmt::format("{} {} {} {} {} {}", idml_ratio(m.a), idml_ratio(m.b), idml_ratio(m.c),
                       idml_ratio(m.d), idml_number(m.e), idml_number(m.f));
}

geometry::Rect picture_box(const geometry::Rect& bounds, double width, double height, ImageFit fit,
                           Point offset, double scale) {
    const Point centre = bounds.center();
    auto centred = [&](double w, double h) {
        return geometry::Rect{centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2};
    };
    switch (fit) {
        case ImageFit::Manual: {
            const double s = std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
            return {bounds.x0 + offset.x, bounds.y0 + offset.y, bounds.x0 + offset.x + width * s,
                    bounds.y0 + offset.y + height * s};
        }
        case ImageFit::Stretch:
            return bounds;
        case ImageFit::Center:
            return centred(width, height);
        case ImageFit::FillProportionally:
        case ImageFit::FitProportionally: {
            double h = bounds.width() / width;
            double v = bounds.height() / height;
            if (std::isnan(v)) v = h;
            if (std::isnan(h)) h = v;
            const double s = fit == ImageFit::FillProportionally ? std::max(h, v) : std::min(h, v);
            return centred(width * s, height * s);
        }
    }
    return bounds;
}

void write_idml_item(IdmlColorTable& table, std::string& out, const Item& item, const geometry::Affine& outer,
                     unsigned depth) {
    if (depth > kMaxWrittenDepth) return;
    if (const auto* group = as_group(item)) {
        out += fmt::format("<Group Self=\"i{}\" ItemTransform=\"1 0 0 1 0 0\"{}>", item.id,
                           item_state(table.document, item));
        for (const Item& child : group->items) write_idml_item(table, out, child, outer, depth + 1);
        out += "</Group>\n";
        return;
    }
    const auto* text = as_text_frame(item);
    const bool on_path = text && text->path;
    std::string element;
    std::optional<Shape> outline_shape = item.frame_shape;
    if (const auto* shape = std::get_if<Shape>(&item.kind)) {
        element = element_for_shape(*shape);
        outline_shape = *shape;
    } else if (text && !on_path) {
        element = "TextFrame";
    } else {
        element = item.frame_shape ? element_for_shape(*item.frame_shape) : "Rectangle";
    }

    std::string attributes =
        fmt::format(" Self=\"i{}\" ItemTransform=\"{}\"{}", item.id, idml_matrix_text(outer * item.transform),
                    item_state(table.document, item));
    if (!item.name.empty()) attributes += fmt::format(" Name=\"{}\"", escape_idml_text(item.name));
    attributes += idml_corner_attributes(item.appearance);
    // Without it a frame that waits for its picture reads back as a plain shape.
    if (as_image_frame(item)) attributes += " ContentType=\"GraphicType\"";
    const Appearance& look = item.appearance;
    if (const auto* gradient = look.fill ? std::get_if<Gradient>(&*look.fill) : nullptr;
        gradient && !gradient->stops.empty()) {
        attributes += fmt::format(" FillColor=\"{}\"", idml_gradient_ref(table, *gradient));
        if (gradient->kind == GradientKind::Linear && std::isfinite(gradient->angle))
            attributes += fmt::format(" GradientFillAngle=\"{}\"", idml_number(gradient->angle));
    } else if (look.fill) {
        const auto [id, tint] = idml_paint_ref(table, *look.fill);
        attributes += fmt::format(" FillColor=\"{}\"", id);
        if (tint) attributes += fmt::format(" FillTint=\"{}\"", idml_number(*tint));
    }
    if (look.stroke) {
        const auto [id, tint] = idml_paint_ref(table, look.stroke->paint);
        attributes +=
            fmt::format(" StrokeWeight=\"{}\" StrokeColor=\"{}\"", idml_number(look.stroke->width), id);
        if (tint) attributes += fmt::format(" StrokeTint=\"{}\"", idml_number(*tint));
        attributes += fmt::format(" StrokeType=\"{}\"", dash_type(look.stroke->dash));
        if (look.stroke->start != Arrowhead::None)
            attributes += fmt::format(" LeftLineEnd=\"{}\"", idml_line_end(look.stroke->start));
        if (look.stroke->end != Arrowhead::None)
            attributes += fmt::format(" RightLineEnd=\"{}\"", idml_line_end(look.stroke->end));
    }
    if (text && !on_path) {
        attributes += fmt::format(" ParentStory=\"st{}\"", text->story) +
                      frame_neighbours(table.document, *text, item.id);
    }

    const geometry::Path outline =
        frame_shape_path(outline_shape, item.bounds, look.corner_radius.value_or(0.0));
    std::string label;
    if (on_path) {
        label = fmt::format("<Label><KeyValuePair Key=\"pathText\" Value=\"{} {}\"/></Label>",
                            idml_number(std::clamp(finite_or_zero(text->path->start), 0.0, 1.0)),
                            idml_number(std::clamp(finite_or_zero(text->path->shift), -1000.0, 1000.0)));
    }
    out += fmt::format("<{}{}><Properties>{}{}</Properties>", element, attributes, geometry_text(outline),
                       label);
    if (on_path) {
        out += fmt::format(
            "<TextPath Self=\"tp{}\" ParentStory=\"st{}\" PreviousTextFrame=\"n\" NextTextFrame=\"n\" "
            "FlipPathEffect=\"{}\"/>",
            item.id, text->story, text->path->flip ? "Flipped" : "NotFlipped");
    }
    out += idml_transparency_setting(table, look);
    if (look.wrap) {
        const Insets& o = look.wrap->offset;
        out += fmt::format(
            "<TextWrapPreference TextWrapMode=\"{}\"><Properties><TextWrapOffset Top=\"{}\" Left=\"{}\" "
            "Bottom=\"{}\" Right=\"{}\"/></Properties></TextWrapPreference>",
            wrap_mode(look.wrap->mode), idml_number(o.top), idml_number(o.left), idml_number(o.bottom),
            idml_number(o.right));
    }
    if (const auto* image = as_image_frame(item)) {
        out += idml_frame_fitting(image->fit);
        out += picture_text(table.document, item, *image);
    }
    if (text && !on_path) {
        std::string insets;
        if (look.inset) {
            const Insets& i = *look.inset;
            insets = fmt::format(
                "<Properties><InsetSpacing type=\"list\"><ListItem type=\"unit\">{}</ListItem><ListItem "
                "type=\"unit\">{}</ListItem><ListItem type=\"unit\">{}</ListItem><ListItem "
                "type=\"unit\">{}</ListItem></InsetSpacing></Properties>",
                idml_number(i.top), idml_number(i.left), idml_number(i.bottom), idml_number(i.right));
        }
        out += fmt::format(
            "<TextFramePreference TextColumnCount=\"{}\" TextColumnGutter=\"{}\" "
            "VerticalJustification=\"{}\" "
            "VerticalBalanceColumns=\"{}\" AutoSizingType=\"{}\">{}</TextFramePreference>",
            text->columns == 0 ? 1 : text->columns, idml_number(text->gutter), vertical_text(text->vertical),
            text->balance ? "true" : "false", text->auto_height ? "HeightOnly" : "Off", insets);
    }
    out += fmt::format("</{}>\n", element);
}

}  // namespace layout::idml
