#include "base/utf8.hpp"
#include "doc_format/detail/prop_fields.hpp"
#include "doc_format/detail/put.hpp"
#include "doc_format/variant_names.hpp"

namespace doc_format::detail {
namespace {

template <typename Out>
void f32(Out& out, std::string_view name, float value) {
    out.key(name);
    out.number(finite_or(value, 0.0));
}

template <typename Out>
void f64(Out& out, std::string_view name, double value) {
    out.key(name);
    out.number(finite_or(value, 0.0));
}

template <typename Out>
void character(Out& out, char32_t c) {
    out.text(base::utf8::encode(c));
}

template <typename Out>
void optional_text(Out& out, const std::optional<std::string>& text) {
    if (text)
        out.text(*text);
    else
        out.null();
}

template <typename Out>
void align(Out& out, const model::Align& a) {
    if (a.kind != model::AlignKind::Justify) {
        out.text(names::of(names::align_kind, a.kind));
        return;
    }
    out.begin_object();
    out.key("Justify");
    out.text(names::of(names::align_kind, a.last_line));
    out.end_object();
}

template <typename Out>
void leading(Out& out, const model::Leading& l) {
    out.begin_object();
    out.key(names::of(names::leading_kind, l.kind));
    out.number(finite_or(l.value, 0.0));
    out.end_object();
}

template <typename Out>
void tabs(Out& out, const std::vector<model::TabStop>& stops) {
    out.begin_array();
    for (const model::TabStop& stop : stops) {
        out.begin_object();
        f32(out, "position", stop.position);
        out.key("align");
        if (stop.align.kind == model::TabAlignKind::Decimal) {
            out.begin_object();
            out.key("Decimal");
            character(out, stop.align.decimal);
            out.end_object();
        } else {
            out.text(names::of(names::tab_align_kind, stop.align.kind));
        }
        out.key("leader");
        if (stop.leader)
            character(out, *stop.leader);
        else
            out.null();
        out.end_object();
    }
    out.end_array();
}

template <typename Out>
void hyphenation(Out& out, const model::Hyphenation& h) {
    out.begin_object();
    out.key("enabled");
    out.boolean(h.enabled);
    out.key("min_word");
    out.integer(h.min_word);
    out.key("min_before");
    out.integer(h.min_before);
    out.key("min_after");
    out.integer(h.min_after);
    out.key("max_consecutive");
    out.integer(h.max_consecutive);
    out.key("capitalized");
    out.boolean(h.capitalized);
    f32(out, "penalty", h.penalty);
    out.end_object();
}

template <typename Out>
void drop_cap(Out& out, const model::DropCap& d) {
    out.begin_object();
    out.key("lines");
    out.integer(d.lines);
    out.key("chars");
    out.integer(d.chars);
    out.end_object();
}

template <typename Out>
void keep(Out& out, const model::Keep& k) {
    out.begin_object();
    out.key("with_next");
    out.integer(k.with_next);
    out.key("together");
    out.boolean(k.together);
    out.key("widows");
    out.integer(k.widows);
    out.key("orphans");
    out.integer(k.orphans);
    out.end_object();
}

template <typename Out>
void spacing(Out& out, const model::Spacing& s) {
    out.begin_object();
    f32(out, "word_min", s.word_min);
    f32(out, "word_desired", s.word_desired);
    f32(out, "word_max", s.word_max);
    f32(out, "letter_min", s.letter_min);
    f32(out, "letter_max", s.letter_max);
    out.end_object();
}

template <typename Out>
void font(Out& out, const model::FontRequest& f) {
    out.begin_object();
    out.key("family");
    out.text(f.family);
    out.key("weight");
    out.integer(f.weight);
    out.key("italic");
    out.boolean(f.italic);
    out.key("width");
    out.integer(f.width);
    out.end_object();
}

template <typename Out>
void tag(Out& out, const model::Tag& t) {
    out.begin_array();
    for (std::uint8_t byte : t) out.integer(byte);
    out.end_array();
}

template <typename Out>
void features(Out& out, const std::vector<model::Feature>& list) {
    out.begin_array();
    for (const model::Feature& feature : list) {
        out.begin_object();
        out.key("tag");
        tag(out, feature.tag);
        out.key("value");
        out.integer(feature.value);
        out.end_object();
    }
    out.end_array();
}

template <typename Out>
void variations(Out& out, const std::vector<model::Variation>& list) {
    out.begin_array();
    for (const model::Variation& variation : list) {
        out.begin_array();
        tag(out, variation.axis);
        out.number(finite_or(variation.value, 0.0));
        out.end_array();
    }
    out.end_array();
}

// Every field type of the settings tables, written as the style writes it.
template <typename Out>
void put_value(Out& out, float v) {
    out.number(finite_or(v, 0.0));
}
template <typename Out>
void put_value(Out& out, bool v) {
    out.boolean(v);
}
template <typename Out>
void put_value(Out& out, std::uint32_t v) {
    out.integer(v);
}
template <typename Out>
void put_value(Out& out, const model::Align& v) {
    align(out, v);
}
template <typename Out>
void put_value(Out& out, const model::Leading& v) {
    leading(out, v);
}
template <typename Out>
void put_value(Out& out, const std::vector<model::TabStop>& v) {
    tabs(out, v);
}
template <typename Out>
void put_value(Out& out, const model::Hyphenation& v) {
    hyphenation(out, v);
}
template <typename Out>
void put_value(Out& out, const std::optional<model::DropCap>& v) {
    if (v)
        drop_cap(out, *v);
    else
        out.null();
}
template <typename Out>
void put_value(Out& out, const model::Keep& v) {
    keep(out, v);
}
template <typename Out>
void put_value(Out& out, const model::Spacing& v) {
    spacing(out, v);
}
template <typename Out>
void put_value(Out& out, model::Composer v) {
    out.text(names::of(names::composer, v));
}
template <typename Out>
void put_value(Out& out, model::Direction v) {
    out.text(names::of(names::direction, v));
}
template <typename Out>
void put_value(Out& out, const model::FontRequest& v) {
    font(out, v);
}
template <typename Out>
void put_value(Out& out, model::Kerning v) {
    out.text(names::of(names::kerning, v));
}
template <typename Out>
void put_value(Out& out, model::Position v) {
    out.text(names::of(names::position, v));
}
template <typename Out>
void put_value(Out& out, model::Caps v) {
    out.text(names::of(names::caps, v));
}
template <typename Out>
void put_value(Out& out, const std::vector<model::Feature>& v) {
    features(out, v);
}
template <typename Out>
void put_value(Out& out, const std::vector<model::Variation>& v) {
    variations(out, v);
}
template <typename Out>
void put_value(Out& out, const std::optional<std::string>& v) {
    optional_text(out, v);
}

// A style writes every field; settings write those that are set.
template <typename Out, typename Table, typename Style>
void put_style_fields(Out& out, const Table& table, const Style& style) {
    props::for_each(table, [&](const auto& field) {
        out.key(field.key);
        put_value(out, style.*field.style);
    });
}

template <typename Out, typename Table, typename Props>
void put_set_fields(Out& out, const Table& table, const Props& settings) {
    props::for_each(table, [&](const auto& field) {
        if (const auto& value = settings.*field.props) {
            out.key(field.key);
            put_value(out, *value);
        }
    });
}

template <typename Out>
void para_style(Out& out, const model::ParaStyle& p) {
    out.begin_object();
    put_style_fields(out, props::para_fields, p);
    out.end_object();
}

template <typename Out>
void char_style(Out& out, const model::CharStyle& c) {
    out.begin_object();
    put_style_fields(out, props::char_fields, c);
    if (c.object) {
        out.key("object");
        out.begin_array();
        out.number(finite_or(c.object->first, 0.0));
        out.number(finite_or(c.object->second, 0.0));
        out.end_array();
    }
    out.end_object();
}

template <typename Out>
void para_rule(Out& out, const model::ParaRule& rule) {
    out.begin_object();
    out.key("on");
    out.boolean(rule.on);
    out.key("color");
    put_color_ref(out, rule.color);
    f64(out, "weight", rule.weight);
    f64(out, "offset", rule.offset);
    out.end_object();
}

bool decor_set(const model::ParaDecor& d) {
    return d.rule_above || d.rule_below || d.border || d.shading;
}

template <typename Out, typename Props>
void named_style(Out& out, const model::NamedStyle<Props>& style) {
    out.begin_object();
    out.key("id");
    out.text(style.id);
    out.key("name");
    out.text(style.name);
    out.key("based_on");
    optional_text(out, style.based_on);
    out.key("next");
    optional_text(out, style.next);
    out.key("props");
    if constexpr (std::is_same_v<Props, model::ParagraphStyleProps>) {
        out.begin_object();
        out.key("paragraph");
        put_para_props(out, style.props.paragraph);
        out.key("character");
        put_char_props(out, style.props.character);
        out.end_object();
    } else {
        put_char_props(out, style.props);
    }
    out.end_object();
}

template <typename Out>
void para_extras(Out& out, const model::ParaExtras& e) {
    out.begin_object();
    out.key("id");
    out.text(e.id);
    if (e.list) {
        out.key("list");
        if (*e.list)
            put_list(out, **e.list);
        else
            out.null();
    }
    if (e.toc_level) {
        out.key("toc_level");
        out.integer(*e.toc_level);
    }
    if (decor_set(e.decor)) {
        out.key("decor");
        put_para_decor(out, e.decor);
    }
    if (e.nested) {
        out.key("nested");
        out.begin_object();
        out.key("style");
        out.text(e.nested->style);
        out.key("until");
        out.text(names::of(names::nested_until, e.nested->until));
        out.key("count");
        out.integer(e.nested->count);
        out.end_object();
    }
    if (!e.grep.empty()) {
        out.key("grep");
        out.begin_array();
        for (const model::GrepRule& rule : e.grep) {
            out.begin_object();
            out.key("pattern");
            out.text(rule.pattern);
            out.key("style");
            out.text(rule.style);
            out.end_object();
        }
        out.end_array();
    }
    out.end_object();
}

template <typename Out>
void optional_paint(Out& out, const std::optional<model::Paint>& paint) {
    if (paint)
        put_paint(out, *paint);
    else
        out.null();
}

}  // namespace

template <typename Out>
void put_para_props(Out& out, const model::ParaProps& p) {
    out.begin_object();
    put_set_fields(out, props::para_fields, p);
    out.end_object();
}

template <typename Out>
void put_char_props(Out& out, const model::CharProps& c) {
    out.begin_object();
    put_set_fields(out, props::char_fields, c);
    out.end_object();
}

template <typename Out>
void put_cell_props(Out& out, const model::CellProps& c) {
    out.begin_object();
    if (c.fill) {
        out.key("fill");
        put_paint(out, *c.fill);
    }
    if (c.inset) f64(out, "inset", *c.inset);
    if (c.vertical) {
        out.key("vertical");
        out.text(names::of(names::vertical_align, *c.vertical));
    }
    if (c.stroke_width) f64(out, "stroke_width", *c.stroke_width);
    if (c.stroke) {
        out.key("stroke");
        put_paint(out, *c.stroke);
    }
    out.end_object();
}

template <typename Out>
void put_list(Out& out, const model::List& list) {
    out.begin_object();
    out.key("kind");
    out.begin_object();
    if (const auto* bullet = std::get_if<model::Bullet>(&list.kind)) {
        out.key("Bullet");
        character(out, bullet->character);
    } else {
        const auto& numbered = std::get<model::Numbered>(list.kind);
        out.key("Numbered");
        out.begin_object();
        out.key("style");
        out.text(names::of(names::number_style, numbered.style));
        out.key("start");
        if (numbered.start)
            out.integer(*numbered.start);
        else
            out.null();
        out.key("suffix");
        out.text(numbered.suffix);
        out.end_object();
    }
    out.end_object();
    out.key("level");
    out.integer(list.level);
    f64(out, "indent", list.indent);
    out.end_object();
}

template <typename Out>
void put_para_decor(Out& out, const model::ParaDecor& d) {
    out.begin_object();
    if (d.rule_above) {
        out.key("rule_above");
        para_rule(out, *d.rule_above);
    }
    if (d.rule_below) {
        out.key("rule_below");
        para_rule(out, *d.rule_below);
    }
    if (d.border) {
        out.key("border");
        para_rule(out, *d.border);
    }
    if (d.shading) {
        out.key("shading");
        if (*d.shading)
            put_color_ref(out, **d.shading);
        else
            out.null();
    }
    out.end_object();
}

template <typename Out>
void put_styles(Out& out, const model::Styles& styles) {
    out.begin_object();
    out.key("sheet");
    out.begin_object();
    out.key("base_paragraph");
    para_style(out, styles.sheet.base_paragraph);
    out.key("base_character");
    char_style(out, styles.sheet.base_character);
    out.key("paragraph_styles");
    out.begin_array();
    for (const model::ParagraphStyle& style : styles.sheet.paragraph_styles) named_style(out, style);
    out.end_array();
    out.key("character_styles");
    out.begin_array();
    for (const model::CharacterStyle& style : styles.sheet.character_styles) named_style(out, style);
    out.end_array();
    out.end_object();

    out.key("paragraph_extras");
    out.begin_array();
    for (const model::ParaExtras& extras : styles.paragraph_extras) para_extras(out, extras);
    out.end_array();

    out.key("objects");
    out.begin_array();
    for (const model::ObjectStyle& style : styles.objects) {
        out.begin_object();
        out.key("id");
        out.text(style.id);
        out.key("name");
        out.text(style.name);
        out.key("based_on");
        optional_text(out, style.based_on);
        out.key("appearance");
        put_appearance(out, style.appearance);
        out.end_object();
    }
    out.end_array();

    out.key("cells");
    out.begin_array();
    for (const model::CellStyle& style : styles.cells) {
        out.begin_object();
        out.key("id");
        out.text(style.id);
        out.key("name");
        out.text(style.name);
        out.key("based_on");
        optional_text(out, style.based_on);
        out.key("props");
        put_cell_props(out, style.props);
        out.key("paragraph_style");
        optional_text(out, style.paragraph_style);
        out.end_object();
    }
    out.end_array();

    out.key("tables");
    out.begin_array();
    for (const model::TableStyle& style : styles.tables) {
        out.begin_object();
        out.key("id");
        out.text(style.id);
        out.key("name");
        out.text(style.name);
        out.key("body");
        put_cell_props(out, style.body);
        out.key("header");
        put_cell_props(out, style.header);
        out.key("alternate");
        optional_paint(out, style.alternate);
        f64(out, "border", style.border);
        out.end_object();
    }
    out.end_array();
    out.end_object();
}

DOC_FORMAT_INSTANTIATE(put_para_props, const model::ParaProps&);
DOC_FORMAT_INSTANTIATE(put_char_props, const model::CharProps&);
DOC_FORMAT_INSTANTIATE(put_cell_props, const model::CellProps&);
DOC_FORMAT_INSTANTIATE(put_list, const model::List&);
DOC_FORMAT_INSTANTIATE(put_para_decor, const model::ParaDecor&);
DOC_FORMAT_INSTANTIATE(put_styles, const model::Styles&);

}  // namespace doc_format::detail
