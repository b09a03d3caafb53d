#include "pdf_engine/pdf_content.hpp"

#include <algorithm>
#include <cmath>

#include "pdf_engine/font_embed.hpp"
#include "pdf_engine/pdf_syntax.hpp"

namespace pdf_engine {

namespace {

void record(std::vector<std::size_t>& list, std::size_t index) {
    if (std::find(list.begin(), list.end(), index) == list.end()) list.push_back(index);
}

// Starts a new operation line.
void begin(std::string& content) {
    if (!content.empty()) content += '\n';
}

void operands(std::string& content, std::initializer_list<float> values) {
    for (float value : values) {
        write_number(content, value);
        content += ' ';
    }
}

void op(std::string& content, std::initializer_list<float> values, const char* name) {
    begin(content);
    operands(content, values);
    content += name;
}

void name_op(std::string& content, const std::string& name, const char* op_name) {
    begin(content);
    content += '/' + name + ' ' + op_name;
}

std::uint32_t alpha_of(float opacity) {
    if (!std::isfinite(opacity)) return 0;
    return static_cast<std::uint32_t>(std::round(std::clamp(opacity, 0.0f, 1.0f) * 1000.0f));
}

}  // namespace

std::size_t separation_index(PdfResources& resources, const std::string& name, const CmykColor& alternate) {
    for (std::size_t i = 0; i < resources.separations.size(); ++i) {
        if (resources.separations[i].name == name) return i;
    }
    resources.separations.push_back({name, alternate});
    return resources.separations.size() - 1;
}

std::size_t graphics_state_index(PdfResources& resources, const GraphicsStateKey& key) {
    const auto found = std::find(resources.graphics_states.begin(), resources.graphics_states.end(), key);
    if (found != resources.graphics_states.end())
        return static_cast<std::size_t>(found - resources.graphics_states.begin());
    resources.graphics_states.push_back(key);
    return resources.graphics_states.size() - 1;
}

void set_color(PdfResources& resources, std::string& content, ResourceUsage& usage, const PdfColor& color,
               bool stroke) {
    auto spot = [&](const std::string& name, const CmykColor& alternate, float tint) {
        const std::size_t index = separation_index(resources, name, alternate);
        record(usage.separations, index);
        name_op(content, "CS" + std::to_string(index), stroke ? "CS" : "cs");
        op(content, {pdf_component(tint)}, stroke ? "SCN" : "scn");
    };
    if (const auto* gray = std::get_if<GrayColor>(&color)) {
        op(content, {pdf_component(gray->value)}, stroke ? "G" : "g");
    } else if (const auto* rgb = std::get_if<RgbColor>(&color)) {
        op(content, {pdf_component(rgb->r), pdf_component(rgb->g), pdf_component(rgb->b)},
           stroke ? "RG" : "rg");
    } else if (const auto* cmyk = std::get_if<CmykColor>(&color)) {
        op(content,
           {pdf_component(cmyk->c), pdf_component(cmyk->m), pdf_component(cmyk->y), pdf_component(cmyk->k)},
           stroke ? "K" : "k");
    } else if (const auto* s = std::get_if<SpotColor>(&color)) {
        spot(s->name, s->alternate, s->tint);
    } else {
        spot("All", CmykColor{1, 1, 1, 1}, 1);
    }
}

void set_paint(PdfResources& resources, std::string& content, ResourceUsage& usage, const PdfPaint& paint,
               bool stroke) {
    if (const auto* color = std::get_if<PdfColor>(&paint)) {
        set_color(resources, content, usage, *color, stroke);
        return;
    }
    const std::vector<GradientStop>& stops = std::holds_alternative<LinearPaint>(paint)
                                                 ? std::get<LinearPaint>(paint).stops
                                                 : std::get<RadialPaint>(paint).stops;
    if (stops.empty()) return;
    if (stops.size() == 1) {
        set_color(resources, content, usage, stops.front().color, stroke);
        return;
    }
    ShadingRecord shading;
    shading.stops = stops;
    if (const auto* linear = std::get_if<LinearPaint>(&paint)) {
        shading.coords = {pdf_coordinate(linear->x0),
                          pdf_coordinate(linear->y0),
                          pdf_coordinate(linear->x1),
                          pdf_coordinate(linear->y1),
                          0,
                          0};
        shading.kind = ShadingKind::Linear;
    } else {
        const auto& radial = std::get<RadialPaint>(paint);
        shading.coords = {
            pdf_coordinate(radial.cx), pdf_coordinate(radial.cy), 0,
            pdf_coordinate(radial.cx), pdf_coordinate(radial.cy), pdf_coordinate(radial.radius)};
        shading.kind = ShadingKind::Radial;
    }
    resources.shadings.push_back(std::move(shading));
    const std::size_t index = resources.shadings.size() - 1;
    record(usage.shadings, index);
    name_op(content, "Pattern", stroke ? "CS" : "cs");
    name_op(content, "P" + std::to_string(index), stroke ? "SCN" : "scn");
}

void write_path(std::string& content, const PdfPath& segments) {
    PdfPoint current{}, subpath_start{};
    for (const PathSegment& segment : segments) {
        const auto& p = segment.points;
        switch (segment.kind) {
            case PathSegment::Kind::MoveTo:
                op(content, {pdf_coordinate(p[0].x), pdf_coordinate(p[0].y)}, "m");
                current = subpath_start = p[0];
                break;
            case PathSegment::Kind::LineTo:
                op(content, {pdf_coordinate(p[0].x), pdf_coordinate(p[0].y)}, "l");
                current = p[0];
                break;
            case PathSegment::Kind::QuadTo: {
                const PdfPoint q = p[0], end = p[1];
                const PdfPoint c1{current.x + 2.0 / 3.0 * (q.x - current.x),
                                  current.y + 2.0 / 3.0 * (q.y - current.y)};
                const PdfPoint c2{end.x + 2.0 / 3.0 * (q.x - end.x), end.y + 2.0 / 3.0 * (q.y - end.y)};
                op(content,
                   {pdf_coordinate(c1.x), pdf_coordinate(c1.y), pdf_coordinate(c2.x), pdf_coordinate(c2.y),
                    pdf_coordinate(end.x), pdf_coordinate(end.y)},
                   "c");
                current = end;
                break;
            }
            case PathSegment::Kind::CubicTo:
                op(content,
                   {pdf_coordinate(p[0].x), pdf_coordinate(p[0].y), pdf_coordinate(p[1].x),
                    pdf_coordinate(p[1].y), pdf_coordinate(p[2].x), pdf_coordinate(p[2].y)},
                   "c");
                current = p[2];
                break;
            case PathSegment::Kind::Close:
                begin(content);
                content += 'h';
                current = subpath_start;  // the current point after "h"
                break;
        }
    }
}

namespace {

void write_nodes(PdfResources& resources, std::string& content, ResourceUsage& usage,
                 const std::vector<PdfNode>& nodes, std::vector<LinkRecord>& links, unsigned depth,
                 TextState& text) {
    auto plain = [&](const char* name) {
        begin(content);
        content += name;
    };
    for (const PdfNode& node : nodes) {
        if (const auto* run = std::get_if<GlyphRunNode>(&node.kind)) {
            write_glyph_run(resources, content, usage, *run, text);
            continue;
        }
        if (std::holds_alternative<LinkNode>(node.kind)) {
            links.push_back({std::get<LinkNode>(node.kind).rect, std::get<LinkNode>(node.kind).target});
            continue;
        }
        end_text(content, text);
        if (const auto* fill = std::get_if<FillNode>(&node.kind)) {
            plain("q");
            set_paint(resources, content, usage, fill->paint, false);
            write_path(content, fill->path);
            plain("f");
            plain("Q");
        } else if (const auto* stroke = std::get_if<StrokeNode>(&node.kind)) {
            plain("q");
            set_paint(resources, content, usage, stroke->paint, true);
            op(content, {pdf_length(stroke->width)}, "w");
            if (stroke->round_cap) op(content, {1}, "J");
            if (!stroke->dash.empty()) {
                begin(content);
                content += '[';
                const std::size_t count = std::min<std::size_t>(stroke->dash.size(), 16);
                for (std::size_t i = 0; i < count; ++i) {
                    if (i) content += ' ';
                    write_number(content, pdf_length(stroke->dash[i]));
                }
                content += "] 0 d";
            }
            write_path(content, stroke->path);
            plain("S");
            plain("Q");
        } else if (const auto* image = std::get_if<ImageNode>(&node.kind)) {
            if (image->image >= resources.picture_count) continue;
            record(usage.images, image->image);
            const auto& t = image->transform;
            plain("q");
            op(content,
               {pdf_coordinate(t[0]), pdf_coordinate(t[1]), pdf_coordinate(-t[2]), pdf_coordinate(-t[3]),
                pdf_coordinate(t[2] + t[4]), pdf_coordinate(t[3] + t[5])},
               "cm");
            name_op(content, "Im" + std::to_string(image->image), "Do");
            plain("Q");
        } else if (const auto* group = std::get_if<GroupNode>(&node.kind)) {
            plain("q");
            if (group->clip) {
                write_path(content, *group->clip);
                plain("W");
                plain("n");
            }
            const bool as_form = depth <= 63 && (!(group->opacity >= 1.0f) ||
                                                 group->blend != layout::model::BlendMode::Normal);
            if (as_form) {
                const std::uint32_t alpha = alpha_of(group->opacity);
                const std::size_t gs =
                    graphics_state_index(resources, GraphicsStateKey{alpha, alpha, group->blend});
                record(usage.graphics_states, gs);
                name_op(content, "GS" + std::to_string(gs), "gs");
                FormRecord form;
                write_page_content(resources, form.content, form.usage, group->children, links, depth + 1);
                if (!form.content.empty() && form.content.back() == '\n') form.content.pop_back();
                resources.forms.push_back(std::move(form));
                const std::size_t index = resources.forms.size() - 1;
                record(usage.forms, index);
                name_op(content, "Fm" + std::to_string(index), "Do");
            } else {
                // Q brings back the state q saved, and ends no text object: close it first.
                const TextState saved = text;
                write_nodes(resources, content, usage, group->children, links, depth + 1, text);
                end_text(content, text);
                text = saved;
            }
            plain("Q");
        }
    }
}

}  // namespace

void write_page_content(PdfResources& resources, std::string& content, ResourceUsage& usage,
                        const std::vector<PdfNode>& nodes, std::vector<LinkRecord>& links, unsigned depth) {
    TextState text;
    write_nodes(resources, content, usage, nodes, links, depth, text);
    end_text(content, text);
    // The next content written into this stream starts from the default render mode.
    if (text.render_mode != 0) {
        begin(content);
        content += "0 Tr";
    }
}

}  // namespace pdf_engine
