#include "layout/model/text_format.hpp"

namespace layout::model {
namespace {

template <typename T>
void overlay(const std::optional<T>& setting, T& field) {
    if (setting) field = *setting;
}

template <typename T>
void merge(const std::optional<T>& first, const std::optional<T>& second, std::optional<T>& out) {
    out = second ? second : first;
}

}  // namespace

const TextFormat& default_text_format() {
    // A function-local static: its one-time creation is synchronised by the language.
    static const TextFormat format{};
    return format;
}

TextFormat clone_text_format(const TextFormat& format) {
    return format;
}

TextFormat text_format_from(const CharStyle& base) {
    TextFormat f;
    f.font = base.font;
    f.size = base.size;
    f.tracking = base.tracking;
    f.kerning = base.kerning;
    f.baseline_shift = base.baseline_shift;
    f.position = base.position;
    f.caps = base.caps;
    f.ligatures = base.ligatures;
    f.features = base.features;
    f.variations = base.variations;
    f.h_scale = base.h_scale;
    f.v_scale = base.v_scale;
    f.language = base.language;
    f.underline = base.underline;
    f.strikethrough = base.strikethrough;
    f.no_break = base.no_break;
    f.paint = base.paint;
    return f;
}

void apply_char_props(const CharProps& s, TextFormat& f) {
    overlay(s.font, f.font);
    overlay(s.size, f.size);
    overlay(s.tracking, f.tracking);
    overlay(s.kerning, f.kerning);
    overlay(s.baseline_shift, f.baseline_shift);
    overlay(s.position, f.position);
    overlay(s.caps, f.caps);
    overlay(s.ligatures, f.ligatures);
    overlay(s.features, f.features);
    overlay(s.variations, f.variations);
    overlay(s.h_scale, f.h_scale);
    overlay(s.v_scale, f.v_scale);
    if (s.language) f.language = *s.language;
    overlay(s.underline, f.underline);
    overlay(s.strikethrough, f.strikethrough);
    overlay(s.no_break, f.no_break);
    overlay(s.paint, f.paint);
}

void apply_para_props(const ParaProps& s, ParaStyle& p) {
    overlay(s.align, p.align);
    overlay(s.indent_left, p.indent_left);
    overlay(s.indent_right, p.indent_right);
    overlay(s.indent_first, p.indent_first);
    overlay(s.space_before, p.space_before);
    overlay(s.space_after, p.space_after);
    overlay(s.leading, p.leading);
    overlay(s.tabs, p.tabs);
    overlay(s.default_tab, p.default_tab);
    overlay(s.hyphenation, p.hyphenation);
    if (s.drop_cap) p.drop_cap = *s.drop_cap;
    overlay(s.keep, p.keep);
    overlay(s.spacing, p.spacing);
    overlay(s.composer, p.composer);
    overlay(s.direction, p.direction);
    overlay(s.grid, p.grid);
}

CharProps merge_char_props(const CharProps& a, const CharProps& b) {
    CharProps out;
    merge(a.font, b.font, out.font);
    merge(a.size, b.size, out.size);
    merge(a.tracking, b.tracking, out.tracking);
    merge(a.kerning, b.kerning, out.kerning);
    merge(a.baseline_shift, b.baseline_shift, out.baseline_shift);
    merge(a.position, b.position, out.position);
    merge(a.caps, b.caps, out.caps);
    merge(a.ligatures, b.ligatures, out.ligatures);
    merge(a.features, b.features, out.features);
    merge(a.variations, b.variations, out.variations);
    merge(a.h_scale, b.h_scale, out.h_scale);
    merge(a.v_scale, b.v_scale, out.v_scale);
    merge(a.language, b.language, out.language);
    merge(a.underline, b.underline, out.underline);
    merge(a.strikethrough, b.strikethrough, out.strikethrough);
    merge(a.no_break, b.no_break, out.no_break);
    merge(a.paint, b.paint, out.paint);
    return out;
}

ParaProps merge_para_props(const ParaProps& a, const ParaProps& b) {
    ParaProps out;
    merge(a.align, b.align, out.align);
    merge(a.indent_left, b.indent_left, out.indent_left);
    merge(a.indent_right, b.indent_right, out.indent_right);
    merge(a.indent_first, b.indent_first, out.indent_first);
    merge(a.space_before, b.space_before, out.space_before);
    merge(a.space_after, b.space_after, out.space_after);
    merge(a.leading, b.leading, out.leading);
    merge(a.tabs, b.tabs, out.tabs);
    merge(a.default_tab, b.default_tab, out.default_tab);
    merge(a.hyphenation, b.hyphenation, out.hyphenation);
    merge(a.drop_cap, b.drop_cap, out.drop_cap);
    merge(a.keep, b.keep, out.keep);
    merge(a.spacing, b.spacing, out.spacing);
    merge(a.composer, b.composer, out.composer);
    merge(a.direction, b.direction, out.direction);
    merge(a.grid, b.grid, out.grid);
    return out;
}

TextFormat resolve_char_format(const StyleList<CharacterStyle>& styles, const TextFormat& base,
                               const std::optional<std::string>& style_id, const CharProps& own) {
    TextFormat format = base;
    auto chain = style_chain(styles, style_id);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) apply_char_props((*it)->props, format);
    apply_char_props(own, format);
    return format;
}

ParaFormat resolve_para_format(const StyleSheet& sheet, const std::optional<std::string>& style_id,
                               const ParaProps& own) {
    ParaFormat format{sheet.base_paragraph, text_format_from(sheet.base_character)};
    auto chain = style_chain(sheet.paragraph_styles, style_id);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        apply_para_props((*it)->props.paragraph, format.paragraph);
        apply_char_props((*it)->props.character, format.character);
    }
    apply_para_props(own, format.paragraph);
    return format;
}

}  // namespace layout::model
