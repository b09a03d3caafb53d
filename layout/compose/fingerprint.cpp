#include "layout/compose/fingerprint.hpp"

#include <fmt/format.h>
#include <charconv>
#include <cmath>

#include "base/json_write.hpp"
#include "base/siphash.hpp"
#include "base/utf8.hpp"
#include "doc_format/color_json.hpp"
#include "doc_format/story_json.hpp"

namespace layout::compose {

namespace {

using model::AlignKind;

void put(std::string& out, std::string_view s) {
    out.append(s);
}

void write_f32(float value, std::string& out) {
    if (!std::isfinite(value)) {
        put(out, "null");
        return;
    }
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    std::string_view digits(buffer, static_cast<std::size_t>(end - buffer));
    out.append(digits);
    if (digits.find_first_of(".eEn") == std::string_view::npos) put(out, ".0");
}

void write_f64(double value, std::string& out) {
    if (!std::isfinite(value)) {
        put(out, "null");
        return;
    }
    char buffer[40];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    std::string_view digits(buffer, static_cast<std::size_t>(end - buffer));
    out.append(digits);
    if (digits.find_first_of(".eEn") == std::string_view::npos) put(out, ".0");
}

void write_uint(std::uint64_t value, std::string& out) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    out.append(buffer, end);
}

void write_bool(bool value, std::string& out) {
    put(out, value ? "true" : "false");
}

void write_char(char32_t c, std::string& out) {
    std::string text;
    base::utf8::append(text, c);
    base::json::write_string(text, out);
}

std::string_view align_name(AlignKind kind) {
    switch (kind) {
        case AlignKind::Left:
            return "Left";
        case AlignKind::Center:
            return "Center";
        case AlignKind::Right:
            return "Right";
        case AlignKind::Justify:
            return "Justify";
    }
    return "Left";
}

void write_tag(const model::Tag& tag, std::string& out) {
    out.push_back('[');
    for (std::size_t i = 0; i < tag.size(); ++i) {
        if (i) out.push_back(',');
        write_uint(tag[i], out);
    }
    out.push_back(']');
}

template <typename F>
void key(std::string& out, std::string_view name, bool first, F&& value) {
    if (!first) out.push_back(',');
    out.push_back('"');
    out.append(name);
    put(out, "\":");
    value();
}

void write_tabs(const std::vector<model::TabStop>& tabs, std::string& out) {
    out.push_back('[');
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const auto& tab = tabs[i];
        if (i) out.push_back(',');
        put(out, "{\"position\":");
        write_f32(tab.position, out);
        put(out, ",\"align\":");
        switch (tab.align.kind) {
            case model::TabAlignKind::Left:
                put(out, "\"Left\"");
                break;
            case model::TabAlignKind::Center:
                put(out, "\"Center\"");
                break;
            case model::TabAlignKind::Right:
                put(out, "\"Right\"");
                break;
            case model::TabAlignKind::Decimal:
                put(out, "{\"Decimal\":");
                write_char(tab.align.decimal, out);
                out.push_back('}');
                break;
        }
        put(out, ",\"leader\":");
        if (tab.leader)
            write_char(*tab.leader, out);
        else
            put(out, "null");
        out.push_back('}');
    }
    out.push_back(']');
}

void write_hyphenation(const model::Hyphenation& h, std::string& out) {
    put(out, "{\"enabled\":");
    write_bool(h.enabled, out);
    put(out, ",\"min_word\":");
    write_uint(h.min_word, out);
    put(out, ",\"min_before\":");
    write_uint(h.min_before, out);
    put(out, ",\"min_after\":");
    write_uint(h.min_after, out);
    put(out, ",\"max_consecutive\":");
    write_uint(h.max_consecutive, out);
    put(out, ",\"capitalized\":");
    write_bool(h.capitalized, out);
    put(out, ",\"penalty\":");
    write_f32(h.penalty, out);
    out.push_back('}');
}

}  // namespace

void write_para_format(const model::ParaStyle& s, std::string& out) {
    out.push_back('{');
    key(out, "align", true, [&] {
        if (s.align.kind == AlignKind::Justify) {
            put(out, "{\"Justify\":\"");
            put(out, align_name(s.align.last_line));
            put(out, "\"}");
        } else {
            out.push_back('"');
            put(out, align_name(s.align.kind));
            out.push_back('"');
        }
    });
    key(out, "indent_left", false, [&] { write_f32(s.indent_left, out); });
    key(out, "indent_right", false, [&] { write_f32(s.indent_right, out); });
    key(out, "indent_first", false, [&] { write_f32(s.indent_first, out); });
    key(out, "space_before", false, [&] { write_f32(s.space_before, out); });
    key(out, "space_after", false, [&] { write_f32(s.space_after, out); });
    key(out, "leading", false, [&] {
        put(out, s.leading.kind == model::LeadingKind::Auto ? "{\"Auto\":" : "{\"Fixed\":");
        write_f32(s.leading.value, out);
        out.push_back('}');
    });
    key(out, "tabs", false, [&] { write_tabs(s.tabs, out); });
    key(out, "default_tab", false, [&] { write_f32(s.default_tab, out); });
    key(out, "hyphenation", false, [&] { write_hyphenation(s.hyphenation, out); });
    key(out, "drop_cap", false, [&] {
        if (!s.drop_cap) {
            put(out, "null");
            return;
        }
        put(out, "{\"lines\":");
        write_uint(s.drop_cap->lines, out);
        put(out, ",\"chars\":");
        write_uint(s.drop_cap->chars, out);
        out.push_back('}');
    });
    key(out, "keep", false, [&] {
        put(out, "{\"with_next\":");
        write_uint(s.keep.with_next, out);
        put(out, ",\"together\":");
        write_bool(s.keep.together, out);
        put(out, ",\"widows\":");
        write_uint(s.keep.widows, out);
        put(out, ",\"orphans\":");
        write_uint(s.keep.orphans, out);
        out.push_back('}');
    });
    key(out, "spacing", false, [&] {
        const auto& sp = s.spacing;
        put(out, "{\"word_min\":");
        write_f32(sp.word_min, out);
        put(out, ",\"word_desired\":");
        write_f32(sp.word_desired, out);
        put(out, ",\"word_max\":");
        write_f32(sp.word_max, out);
        put(out, ",\"letter_min\":");
        write_f32(sp.letter_min, out);
        put(out, ",\"letter_max\":");
        write_f32(sp.letter_max, out);
        out.push_back('}');
    });
    key(out, "composer", false,
        [&] { put(out, s.composer == model::Composer::Paragraph ? "\"Paragraph\"" : "\"SingleLine\""); });
    key(out, "direction", false, [&] {
        switch (s.direction) {
            case model::Direction::Auto:
                put(out, "\"Auto\"");
                break;
            case model::Direction::LeftToRight:
                put(out, "\"LeftToRight\"");
                break;
            case model::Direction::RightToLeft:
                put(out, "\"RightToLeft\"");
                break;
        }
    });
    key(out, "grid", false, [&] { write_bool(s.grid, out); });
    out.push_back('}');
}

void write_text_format(const model::TextFormat& f, std::string& out) {
    put(out, "{\"font\":{\"family\":");
    base::json::write_string(f.font.family, out);
    put(out, ",\"weight\":");
    write_uint(f.font.weight, out);
    put(out, ",\"italic\":");
    write_bool(f.font.italic, out);
    put(out, ",\"width\":");
    write_uint(f.font.width, out);
    put(out, "},\"size\":");
    write_f32(f.size, out);
    put(out, ",\"tracking\":");
    write_f32(f.tracking, out);
    put(out, ",\"kerning\":");
    switch (f.kerning) {
        case model::Kerning::Metrics:
            put(out, "\"Metrics\"");
            break;
        case model::Kerning::Optical:
            put(out, "\"Optical\"");
            break;
        case model::Kerning::None:
            put(out, "\"None\"");
            break;
    }
    put(out, ",\"baseline_shift\":");
    write_f32(f.baseline_shift, out);
    put(out, ",\"position\":");
    switch (f.position) {
        case model::Position::Normal:
            put(out, "\"Normal\"");
            break;
        case model::Position::Superscript:
            put(out, "\"Superscript\"");
            break;
        case model::Position::Subscript:
            put(out, "\"Subscript\"");
            break;
    }
    put(out, ",\"caps\":");
    switch (f.caps) {
        case model::Caps::Normal:
            put(out, "\"Normal\"");
            break;
        case model::Caps::AllCaps:
            put(out, "\"AllCaps\"");
            break;
        case model::Caps::SmallCaps:
            put(out, "\"SmallCaps\"");
            break;
        case model::Caps::AllSmallCaps:
            put(out, "\"AllSmallCaps\"");
            break;
    }
    put(out, ",\"ligatures\":");
    write_bool(f.ligatures, out);
    put(out, ",\"features\":[");
    for (std::size_t i = 0; i < f.features.size(); ++i) {
        if (i) out.push_back(',');
        put(out, "{\"tag\":");
        write_tag(f.features[i].tag, out);
        put(out, ",\"value\":");
        write_uint(f.features[i].value, out);
        out.push_back('}');
    }
    put(out, "],\"variations\":[");
    for (std::size_t i = 0; i < f.variations.size(); ++i) {
        if (i) out.push_back(',');
        out.push_back('[');
        write_tag(f.variations[i].axis, out);
        out.push_back(',');
        write_f32(f.variations[i].value, out);
        out.push_back(']');
    }
    put(out, "],\"h_scale\":");
    write_f32(f.h_scale, out);
    put(out, ",\"v_scale\":");
    write_f32(f.v_scale, out);
    put(out, ",\"language\":");
    if (f.language)
        base::json::write_string(*f.language, out);
    else
        put(out, "null");
    put(out, ",\"underline\":");
    write_bool(f.underline, out);
    put(out, ",\"strikethrough\":");
    write_bool(f.strikethrough, out);
    put(out, ",\"no_break\":");
    write_bool(f.no_break, out);
    put(out, ",\"paint\":");
    write_uint(f.paint, out);
    if (f.object) {
        put(out, ",\"object\":[");
        write_f32(f.object->first, out);
        out.push_back(',');
        write_f32(f.object->second, out);
        out.push_back(']');
    }
    out.push_back('}');
}

void write_paragraph_fingerprint(const text_engine::ParagraphInput& p, std::string& out) {
    put(out, "{\"text\":");
    base::json::write_string(p.text, out);
    put(out, ",\"style\":");
    write_para_format(p.style, out);
    put(out, ",\"spans\":[");
    for (std::size_t i = 0; i < p.spans.size(); ++i) {
        if (i) out.push_back(',');
        put(out, "{\"end\":");
        write_uint(p.spans[i].end, out);
        put(out, ",\"style\":");
        write_text_format(p.spans[i].style, out);
        out.push_back('}');
    }
    put(out, "]}");
}

void write_link_ranges(std::span<const LinkRange> links, std::string& out) {
    put(out, "{\"links\":[");
    for (std::size_t i = 0; i < links.size(); ++i) {
        if (i) out.push_back(',');
        put(out, "{\"start\":");
        write_uint(links[i].start, out);
        put(out, ",\"end\":");
        write_uint(links[i].end, out);
        if (const auto* url = std::get_if<model::UrlLink>(&links[i].link)) {
            put(out, ",\"url\":");
            base::json::write_string(url->url, out);
        } else {
            put(out, ",\"page\":");
            write_uint(std::get<model::PageLink>(links[i].link).index, out);
        }
        out.push_back('}');
    }
    put(out, "]}");
}

bool write_table_fingerprint(const model::Table& t, std::string& out) {
    put(out, "{\"columns\":[");
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
        if (i) out.push_back(',');
        write_f64(t.columns[i], out);
    }
    put(out, "],\"rows\":[");
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        if (i) out.push_back(',');
        write_f64(t.rows[i], out);
    }
    put(out, "],\"header_rows\":");
    write_uint(t.header_rows, out);
    put(out, ",\"footer_rows\":");
    write_uint(t.footer_rows, out);
    put(out, ",\"cells\":[");
    for (std::size_t i = 0; i < t.cells.size(); ++i) {
        const auto& c = t.cells[i];
        if (i) out.push_back(',');
        put(out, "{\"row\":");
        write_uint(c.row, out);
        put(out, ",\"column\":");
        write_uint(c.column, out);
        put(out, ",\"row_span\":");
        write_uint(c.row_span, out);
        put(out, ",\"column_span\":");
        write_uint(c.column_span, out);
        put(out, ",\"paragraphs\":[");
        for (std::size_t k = 0; k < c.paragraphs.size(); ++k) {
            if (k) out.push_back(',');
            auto json = doc_format::para_to_json(c.paragraphs[k]);
            if (!json) return false;
            base::json::write_compact(*json, out);
        }
        out.push_back(']');
        if (c.style) {
            put(out, ",\"style\":");
            base::json::write_string(*c.style, out);
        }
        put(out, ",\"props\":{");
        bool first = true;
        auto sep = [&] {
            if (!first) out.push_back(',');
            first = false;
        };
        auto paint = [&](std::string_view name, const model::Paint& value) {
            auto json = doc_format::paint_to_json(value);
            if (!json) return false;
            sep();
            out.push_back('"');
            out.append(name);
            put(out, "\":");
            base::json::write_compact(*json, out);
            return true;
        };
        if (c.props.fill && !paint("fill", *c.props.fill)) return false;
        if (c.props.inset) {
            sep();
            put(out, "\"inset\":");
            write_f64(*c.props.inset, out);
        }
        if (c.props.vertical) {
            sep();
            put(out, "\"vertical\":");
            switch (*c.props.vertical) {
                case model::VerticalAlign::Top:
                    put(out, "\"Top\"");
                    break;
                case model::VerticalAlign::Center:
                    put(out, "\"Center\"");
                    break;
                case model::VerticalAlign::Bottom:
                    put(out, "\"Bottom\"");
                    break;
                case model::VerticalAlign::Justify:
                    put(out, "\"Justify\"");
                    break;
            }
        }
        if (c.props.stroke_width) {
            sep();
            put(out, "\"stroke_width\":");
            write_f64(*c.props.stroke_width, out);
        }
        if (c.props.stroke && !paint("stroke", *c.props.stroke)) return false;
        put(out, "}}");
    }
    out.push_back(']');
    if (t.style) {
        put(out, ",\"style\":");
        base::json::write_string(*t.style, out);
    }
    put(out, ",\"space\":");
    write_f64(t.space, out);
    out.push_back('}');
    return true;
}

namespace {

void write_point(const geometry::Point& p, std::string& out) {
    put(out, "(");
    write_f64(p.x, out);
    out.push_back(',');
    write_f64(p.y, out);
    put(out, ")");
}

void write_path_debug(const geometry::Path& path, std::string& out) {
    out.push_back('[');
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i) out.push_back(',');
        std::visit(
            [&](const auto& e) {
                using E = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<E, geometry::MoveTo>) {
                    put(out, "MoveTo");
                    write_point(e.to, out);
                } else if constexpr (std::is_same_v<E, geometry::LineTo>) {
                    put(out, "LineTo");
                    write_point(e.to, out);
                } else if constexpr (std::is_same_v<E, geometry::QuadTo>) {
                    put(out, "QuadTo(");
                    write_point(e.control, out);
                    write_point(e.to, out);
                    out.push_back(')');
                } else if constexpr (std::is_same_v<E, geometry::CurveTo>) {
                    put(out, "CurveTo(");
                    write_point(e.control1, out);
                    write_point(e.control2, out);
                    write_point(e.to, out);
                    out.push_back(')');
                } else {
                    put(out, "ClosePath");
                }
            },
            path[i]);
    }
    out.push_back(']');
}

}  // namespace

void write_frame_debug_text(const text_engine::Frame& frame, std::uint64_t number, std::string& out) {
    put(out, "(Frame{shape:");
    if (const auto* r = std::get_if<text_engine::FrameRect>(&frame.shape)) {
        put(out, "Rect{x0:");
        write_f64(r->x0, out);
        put(out, ",y0:");
        write_f64(r->y0, out);
        put(out, ",x1:");
        write_f64(r->x1, out);
        put(out, ",y1:");
        write_f64(r->y1, out);
        out.push_back('}');
    } else {
        put(out, "Path(");
        write_path_debug(std::get<geometry::Path>(frame.shape), out);
        out.push_back(')');
    }
    put(out, ",columns:");
    write_uint(frame.columns, out);
    put(out, ",gutter:");
    write_f32(frame.gutter, out);
    put(out, ",inset:");
    write_f32(frame.inset, out);
    put(out, ",vertical_align:");
    static constexpr std::string_view names[] = {"Top", "Center", "Bottom", "Justify"};
    const auto align = static_cast<std::size_t>(frame.vertical_align);
    put(out, align < std::size(names) ? names[align] : "Top");
    put(out, ",exclusions:[");
    for (std::size_t i = 0; i < frame.exclusions.size(); ++i) {
        if (i) out.push_back(',');
        write_path_debug(frame.exclusions[i], out);
    }
    put(out, "],auto_height:");
    write_bool(frame.auto_height, out);
    put(out, ",baseline_grid:");
    if (frame.baseline_grid) {
        put(out, "Some((");
        write_f32(frame.baseline_grid->offset, out);
        out.push_back(',');
        write_f32(frame.baseline_grid->increment, out);
        put(out, "))");
    } else {
        put(out, "None");
    }
    put(out, "},");
    write_uint(number, out);
    out.push_back(')');
}

std::uint64_t fingerprint_key(const std::string& text) {
    // The text's length first, as eight little-endian bytes.
    base::SipHash13 hash;
    hash.write_u64(text.size());
    hash.write(text);
    const std::uint64_t key = hash.finish();
    return key == 0 ? 1 : key;
}

}  // namespace layout::compose
