#include "base/utf8.hpp"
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

template <typename Out>
void para_style(Out& out, const model::ParaStyle& p) {
    out.begin_object();
    out.key("align");
    align(out, p.align);
    f32(out, "indent_left", p.indent_left);
    f32(out, "indent_right", p.indent_right);
    f32(out, "indent_first", p.indent_first);
    f32(out, "space_before", p.space_before);
    f32(out, "space_after", p.space_after);
    out.key("leading");
    leading(out, p.leading);
    out.key("tabs");
    tabs(out, p.tabs);
    f32(out, "default_tab", p.default_tab);
    out.key("hyphenation");
    hyphenation(out, p.hyphenation);
    out.key("drop_cap");
    if (p.drop_cap)
        drop_cap(out, *p.drop_cap);
    else
        out.null();
    out.key("keep");
    keep(out, p.keep);
    out.key("spacing");
    spacing(out, p.spacing);
    out.key("composer");
    out.text(names::of(names::composer, p.composer));
    out.key("direction");
    out.text(names::of(names::direction, p.direction));
    out.key("grid");
    out.boolean(p.grid);
    out.end_object();
}

template <typename Out>
void char_style(Out& out, const model::CharStyle& c) {
    out.begin_object();
    out.key("font");
    font(out, c.font);
    f32(out, "size", c.size);
    f32(out, "tracking", c.tracking);
    out.key("kerning");
    out.text(names::of(names::kerning, c.kerning));
    f32(out, "baseline_shift", c.baseline_shift);
    out.key("position");
    out.text(names::of(names::position, c.position));
    out.key("caps");
    out.text(names::of(names::caps, c.caps));
    out.key("ligatures");
    out.boolean(c.ligatures);
    out.key("features");
    features(out, c.features);
    out.key("variations");
    variations(out, c.variations);
    f32(out, "h_scale", c.h_scale);
    f32(out, "v_scale", c.v_scale);
    out.key("language");
    optional_text(out, c.language);
    out.key("underline");
    out.boolean(c.underline);
    out.key("strikethrough");
    out.boolean(c.strikethrough);
    out.key("no_break");
    out.boolean(c.no_break);
    out.key("paint");
    out.integer(c.paint);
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
    if (p.align) {
        out.key("align");
        align(out, *p.align);
    }
    if (p.indent_left) f32(out, "indent_left", *p.indent_left);
    if (p.indent_right) f32(out, "indent_right", *p.indent_right);
    if (p.indent_first) f32(out, "indent_first", *p.indent_first);
    if (p.space_before) f32(out, "space_before", *p.space_before);
    if (p.space_after) f32(out, "space_after", *p.space_after);
    if (p.leading) {
        out.key("leading");
        leading(out, *p.leading);
    }
    if (p.tabs) {
        out.key("tabs");
        tabs(out, *p.tabs);
    }
    if (p.default_tab) f32(out, "default_tab", *p.default_tab);
    if (p.hyphenation) {
        out.key("hyphenation");
        hyphenation(out, *p.hyphenation);
    }
    if (p.drop_cap) {
        out.key("drop_cap");
        if (*p.drop_cap)
            drop_cap(out, **p.drop_cap);
        else
            out.null();
    }
    if (p.keep) {
        out.key("keep");
        keep(out, *p.keep);
    }
    if (p.spacing) {
        out.key("spacing");
        spacing(out, *p.spacing);
    }
    if (p.composer) {
        out.key("composer");
        out.text(names::of(names::composer, *p.composer));
    }
    if (p.direction) {
        out.key("direction");
        out.text(names::of(names::direction, *p.direction));
    }
    if (p.grid) {
        out.key("grid");
        out.boolean(*p.grid);
    }
    out.end_object();
}

template <typename Out>
void put_char_props(Out& out, const model::CharProps& c) {
    out.begin_object();
    if (c.font) {
        out.key("font");
        font(out, *c.font);
    }
    if (c.size) f32(out, "size", *c.size);
    if (c.tracking) f32(out, "tracking", *c.tracking);
    if (c.kerning) {
        out.key("kerning");
        out.text(names::of(names::kerning, *c.kerning));
    }
    if (c.baseline_shift) f32(out, "baseline_shift", *c.baseline_shift);
    if (c.position) {
        out.key("position");
        out.text(names::of(names::position, *c.position));
    }
    if (c.caps) {
        out.key("caps");
        out.text(names::of(names::caps, *c.caps));
    }
    if (c.ligatures) {
        out.key("ligatures");
        out.boolean(*c.ligatures);
    }
    if (c.features) {
        out.key("features");
        features(out, *c.features);
    }
    if (c.variations) {
        out.key("variations");
        variations(out, *c.variations);
    }
    if (c.h_scale) f32(out, "h_scale", *c.h_scale);
    if (c.v_scale) f32(out, "v_scale", *c.v_scale);
    if (c.language) {
        out.key("language");
        optional_text(out, *c.language);
    }
    if (c.underline) {
        out.key("underline");
        out.boolean(*c.underline);
    }
    if (c.strikethrough) {
        out.key("strikethrough");
        out.boolean(*c.strikethrough);
    }
    if (c.no_break) {
        out.key("no_break");
        out.boolean(*c.no_break);
    }
    if (c.paint) {
        out.key("paint");
        out.integer(*c.paint);
    }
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
