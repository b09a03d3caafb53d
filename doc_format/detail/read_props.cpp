#include "base/try.hpp"
#include "doc_format/detail/prop_fields.hpp"
#include "doc_format/detail/read.hpp"
#include "doc_format/variant_names.hpp"

namespace doc_format::detail {

namespace json = base::json;

namespace {

constexpr auto para_keys = props::keys(props::para_fields);
constexpr std::uint32_t para_style_required = first_n(15) & ~bits({10});
constexpr Schema para_style_schema{"ParaStyle", para_keys, para_style_required, para_style_required};
constexpr Schema para_props_schema{"ParaProps", para_keys, 0, 0};
constexpr std::array<std::string_view, 3> tab_keys = {"position", "align", "leader"};
constexpr Schema tab_schema{"TabStop", tab_keys, first_n(2), first_n(3)};
constexpr std::array<std::string_view, 7> hyphenation_keys = {
    "enabled", "min_word", "min_before", "min_after", "max_consecutive", "capitalized", "penalty"};
constexpr Schema hyphenation_schema{"Hyphenation", hyphenation_keys, first_n(7), first_n(7)};
constexpr std::array<std::string_view, 2> drop_cap_keys = {"lines", "chars"};
constexpr Schema drop_cap_schema{"DropCap", drop_cap_keys, first_n(2), first_n(2)};
constexpr std::array<std::string_view, 4> keep_keys = {"with_next", "together", "widows", "orphans"};
constexpr Schema keep_schema{"Keep", keep_keys, first_n(4), first_n(4)};
constexpr std::array<std::string_view, 5> spacing_keys = {"word_min", "word_desired", "word_max",
                                                          "letter_min", "letter_max"};
constexpr Schema spacing_schema{"Spacing", spacing_keys, first_n(5), first_n(5)};
constexpr std::array<std::string_view, 2> leading_names = {"Auto", "Fixed"};

constexpr auto char_keys = props::keys(props::char_fields, "object");
constexpr std::uint32_t char_style_required = first_n(17) & ~bits({12});
constexpr Schema char_style_schema{"CharStyle", char_keys, char_style_required, char_style_required};
constexpr std::array<std::string_view, 4> font_keys = {"family", "weight", "italic", "width"};
constexpr Schema font_schema{"FontRequest", font_keys, first_n(4), first_n(4)};
constexpr std::array<std::string_view, 2> feature_keys = {"tag", "value"};
constexpr Schema feature_schema{"Feature", feature_keys, first_n(2), first_n(2)};

constexpr std::array<std::string_view, 3> list_keys = {"kind", "level", "indent"};
constexpr Schema list_schema{"List", list_keys, first_n(3), first_n(3)};
constexpr std::array<std::string_view, 2> list_kind_names = {"Numbered", "Bullet"};
constexpr std::array<std::string_view, 3> numbered_keys = {"style", "start", "suffix"};
constexpr Schema numbered_schema{"Numbered", numbered_keys, bits({0, 2}), bits({0, 2})};
constexpr std::array<std::string_view, 4> decor_keys = {"rule_above", "rule_below", "border", "shading"};
constexpr Schema decor_schema{"ParaDecor", decor_keys, 0, 0};
constexpr std::array<std::string_view, 4> rule_keys = {"on", "color", "weight", "offset"};
constexpr Schema rule_schema{"ParaRule", rule_keys, first_n(3), first_n(3)};
constexpr std::array<std::string_view, 6> extras_keys = {"id",    "list",   "toc_level",
                                                         "decor", "nested", "grep"};
constexpr Schema extras_schema{"ParaExtras", extras_keys, bits({0}), bits({0})};
constexpr std::array<std::string_view, 3> nested_keys = {"style", "until", "count"};
constexpr Schema nested_schema{"NestedStyle", nested_keys, first_n(2), first_n(2)};
constexpr std::array<std::string_view, 2> grep_keys = {"pattern", "style"};
constexpr Schema grep_schema{"GrepRule", grep_keys, first_n(2), first_n(2)};

constexpr std::array<std::string_view, 5> cell_props_keys = {"fill", "inset", "vertical", "stroke_width",
                                                             "stroke"};
constexpr Schema cell_props_schema{"CellProps", cell_props_keys, 0, 0};

auto u8 = [](const Value& v) { return json::read_u8(v); };

Read<model::AlignKind> read_align_kind(const Value& value) {
    return read_unit_enum<model::AlignKind>(value, names::align_kind);
}

Read<model::Align> read_align(const Value& value) {
    BASE_TRY_INTO(variant, json::read_variant(value, names::align_kind));
    const auto kind = static_cast<model::AlignKind>(variant->index);
    if (kind != model::AlignKind::Justify) {
        BASE_TRY(expect_unit(*variant));
        return model::Align{kind, model::AlignKind::Left};
    }
    BASE_TRY_INTO(data, expect_data(*variant, "newtype variant"));
    BASE_TRY_INTO(last, read_align_kind(**data));
    return model::Align::justify(*last);
}

Read<model::Leading> read_leading(const Value& value) {
    BASE_TRY_INTO(variant, json::read_variant(value, leading_names));
    BASE_TRY_INTO(data, expect_data(*variant, "newtype variant"));
    BASE_TRY_INTO(number, read_f32_or(**data, variant->index == 0 ? 1.2f : 12.0f));
    return model::Leading{static_cast<model::LeadingKind>(variant->index), *number};
}

Read<model::TabAlign> read_tab_align(const Value& value) {
    BASE_TRY_INTO(variant, json::read_variant(value, names::tab_align_kind));
    const auto kind = static_cast<model::TabAlignKind>(variant->index);
    if (kind != model::TabAlignKind::Decimal) {
        BASE_TRY(expect_unit(*variant));
        return model::TabAlign{kind, U'.'};
    }
    BASE_TRY_INTO(data, expect_data(*variant, "newtype variant"));
    BASE_TRY_INTO(c, json::read_char(**data));
    return model::TabAlign{kind, *c};
}

Read<model::TabStop> read_tab_stop(const Value& value) {
    model::TabStop t;
    BASE_TRY(read_record(value, tab_schema, [&](std::size_t i, const Value& v) -> Ok {
        if (i == 0) return put(read_f32_or(v, 0.0f), t.position);
        if (i == 1) return put(read_tab_align(v), t.align);
        return read_optional(v, t.leader, [](const Value& c) { return json::read_char(c); });
    }));
    return t;
}

Read<std::vector<model::TabStop>> read_tabs(const Value& value) {
    std::vector<model::TabStop> out;
    BASE_TRY(read_list(value, out, read_tab_stop));
    return out;
}

Read<model::Hyphenation> read_hyphenation(const Value& value) {
    model::Hyphenation h;
    BASE_TRY(read_record(value, hyphenation_schema, [&](std::size_t i, const Value& v) -> Ok {
        switch (i) {
            case 0:
                return put(json::read_bool(v), h.enabled);
            case 1:
                return put(u8(v), h.min_word);
            case 2:
                return put(u8(v), h.min_before);
            case 3:
                return put(u8(v), h.min_after);
            case 4:
                return put(u8(v), h.max_consecutive);
            case 5:
                return put(json::read_bool(v), h.capitalized);
            default:
                return put(read_f32_or(v, 0.0f), h.penalty);
        }
    }));
    return h;
}

Read<model::DropCap> read_drop_cap(const Value& value) {
    model::DropCap d;
    BASE_TRY(read_record(value, drop_cap_schema, [&](std::size_t i, const Value& v) -> Ok {
        return put(u8(v), i == 0 ? d.lines : d.chars);
    }));
    return d;
}

Read<model::Keep> read_keep(const Value& value) {
    model::Keep k;
    BASE_TRY(read_record(value, keep_schema, [&](std::size_t i, const Value& v) -> Ok {
        switch (i) {
            case 0:
                return put(u8(v), k.with_next);
            case 1:
                return put(json::read_bool(v), k.together);
            case 2:
                return put(u8(v), k.widows);
            default:
                return put(u8(v), k.orphans);
        }
    }));
    return k;
}

Read<model::Spacing> read_spacing(const Value& value) {
    model::Spacing s;
    BASE_TRY(read_record(value, spacing_schema, [&](std::size_t i, const Value& v) -> Ok {
        float* fields[] = {&s.word_min, &s.word_desired, &s.word_max, &s.letter_min, &s.letter_max};
        return put(read_f32_or(v, 0.0f), *fields[i]);
    }));
    return s;
}

Read<model::FontRequest> read_font(const Value& value) {
    model::FontRequest f;
    BASE_TRY(read_record(value, font_schema, [&](std::size_t i, const Value& v) -> Ok {
        switch (i) {
            case 0:
                return put(read_text(v), f.family);
            case 1:
                return put(json::read_u16(v), f.weight);
            case 2:
                return put(json::read_bool(v), f.italic);
            default:
                return put(json::read_u16(v), f.width);
        }
    }));
    return f;
}

Read<model::Tag> read_tag(const Value& value) {
    constexpr std::string_view expected = "an array of length 4";
    if (!value.is_array()) return std::unexpected(ReadError::invalid_type(value, expected));
    const auto items = value.items();
    model::Tag tag{};
    for (std::size_t i = 0; i < items.size() && i < 4; ++i) BASE_TRY(put(json::read_u8(items[i]), tag[i]));
    if (items.size() < 4) return std::unexpected(ReadError::invalid_length(items.size(), expected));
    if (items.size() > 4)
        return std::unexpected(ReadError::invalid_length(items.size(), "fewer elements in array"));
    return tag;
}

Read<std::vector<model::Feature>> read_features(const Value& value) {
    std::vector<model::Feature> out;
    BASE_TRY(read_list(value, out, [](const Value& item) -> Read<model::Feature> {
        model::Feature f;
        BASE_TRY(read_record(item, feature_schema, [&](std::size_t i, const Value& v) -> Ok {
            return i == 0 ? put(read_tag(v), f.tag) : put(json::read_u32(v), f.value);
        }));
        return f;
    }));
    return out;
}

Read<std::vector<model::Variation>> read_variations(const Value& value) {
    std::vector<model::Variation> out;
    BASE_TRY(read_list(value, out, [](const Value& item) -> Read<model::Variation> {
        constexpr std::string_view expected = "a tuple of size 2";
        if (!item.is_array()) return std::unexpected(ReadError::invalid_type(item, expected));
        const auto items = item.items();
        if (items.size() < 2) return std::unexpected(ReadError::invalid_length(items.size(), expected));
        model::Variation var;
        BASE_TRY(put(read_tag(items[0]), var.axis));
        BASE_TRY(put(read_f32_or(items[1], 0.0f), var.value));
        if (items.size() > 2)
            return std::unexpected(ReadError::invalid_length(items.size(), "fewer elements in array"));
        return var;
    }));
    return out;
}

// Every field type of the settings tables, read as the style reader reads it.
Ok read_value(const Value& v, float& out, float replacement) {
    return put(read_f32_or(v, replacement), out);
}
Ok read_value(const Value& v, bool& out, float) {
    return put(json::read_bool(v), out);
}
Ok read_value(const Value& v, std::uint32_t& out, float) {
    return put(json::read_u32(v), out);
}
Ok read_value(const Value& v, model::Align& out, float) {
    return put(read_align(v), out);
}
Ok read_value(const Value& v, model::Leading& out, float) {
    return put(read_leading(v), out);
}
Ok read_value(const Value& v, std::vector<model::TabStop>& out, float) {
    return put(read_tabs(v), out);
}
Ok read_value(const Value& v, model::Hyphenation& out, float) {
    return put(read_hyphenation(v), out);
}
Ok read_value(const Value& v, std::optional<model::DropCap>& out, float) {
    return read_optional(v, out, read_drop_cap);
}
Ok read_value(const Value& v, model::Keep& out, float) {
    return put(read_keep(v), out);
}
Ok read_value(const Value& v, model::Spacing& out, float) {
    return put(read_spacing(v), out);
}
Ok read_value(const Value& v, model::Composer& out, float) {
    return put(read_unit_enum<model::Composer>(v, names::composer), out);
}
Ok read_value(const Value& v, model::Direction& out, float) {
    return put(read_unit_enum<model::Direction>(v, names::direction), out);
}
Ok read_value(const Value& v, model::FontRequest& out, float) {
    return put(read_font(v), out);
}
Ok read_value(const Value& v, model::Kerning& out, float) {
    return put(read_unit_enum<model::Kerning>(v, names::kerning), out);
}
Ok read_value(const Value& v, model::Position& out, float) {
    return put(read_unit_enum<model::Position>(v, names::position), out);
}
Ok read_value(const Value& v, model::Caps& out, float) {
    return put(read_unit_enum<model::Caps>(v, names::caps), out);
}
Ok read_value(const Value& v, std::vector<model::Feature>& out, float) {
    return put(read_features(v), out);
}
Ok read_value(const Value& v, std::vector<model::Variation>& out, float) {
    return put(read_variations(v), out);
}
Ok read_value(const Value& v, std::optional<std::string>& out, float) {
    return read_optional(v, out, read_text);
}

// The style's field at key index `i`.
template <typename Table, typename Style>
Ok read_style_field(const Table& table, std::size_t i, const Value& v, Style& style) {
    Ok read;
    props::at(table, i,
              [&](const auto& field) { read = read_value(v, style.*field.style, field.replacement); });
    return read;
}

// The settings' field at key index `i`: null leaves it unset, or sets to none a field whose style
// member is optional.
template <typename Table, typename Props>
Ok read_set_field(const Table& table, std::size_t i, const Value& v, Props& settings) {
    Ok read;
    props::at(table, i, [&](const auto& field) {
        auto& target = settings.*field.props;
        using Member = typename std::remove_reference_t<decltype(target)>::value_type;
        if (v.is_null() && !props::is_optional<Member>::value) return;
        Member value{};
        read = read_value(v, value, field.replacement);
        if (read) target.emplace(std::move(value));
    });
    return read;
}

Read<model::ParaRule> read_para_rule(const Value& value) {
    model::ParaRule r;
    BASE_TRY(read_record(value, rule_schema, [&](std::size_t i, const Value& v) -> Ok {
        switch (i) {
            case 0:
                return put(json::read_bool(v), r.on);
            case 1:
                return put(read_color_ref(v), r.color);
            case 2:
                return put(json::read_f64(v), r.weight);
            default:
                return put(json::read_f64(v), r.offset);
        }
    }));
    return r;
}

Read<model::ListKind> read_list_kind(const Value& value) {
    BASE_TRY_INTO(variant, json::read_variant(value, list_kind_names));
    if (variant->index == 1) {
        BASE_TRY_INTO(data, expect_data(*variant, "newtype variant"));
        BASE_TRY_INTO(c, json::read_char(**data));
        return model::ListKind{model::Bullet{*c}};
    }
    BASE_TRY_INTO(data, struct_variant_data(*variant));
    model::Numbered n;
    BASE_TRY(read_record(**data, numbered_schema, [&](std::size_t i, const Value& v) -> Ok {
        if (i == 0) return put(read_numbering_style(v), n.style);
        if (i == 1) return read_optional(v, n.start, [](const Value& s) { return json::read_u32(s); });
        return put(read_text(v), n.suffix);
    }));
    return model::ListKind{std::move(n)};
}

}  // namespace

Read<model::ParaStyle> read_para_style(const Value& value) {
    model::ParaStyle p;
    BASE_TRY(read_record(value, para_style_schema, [&](std::size_t i, const Value& v) {
        return read_style_field(props::para_fields, i, v, p);
    }));
    return p;
}

Read<model::ParaProps> read_para_props(const Value& value) {
    model::ParaProps p;
    BASE_TRY(read_record(value, para_props_schema, [&](std::size_t i, const Value& v) {
        return read_set_field(props::para_fields, i, v, p);
    }));
    return p;
}

Read<model::CharStyle> read_char_style(const Value& value) {
    model::CharStyle c;
    BASE_TRY(read_record(value, char_style_schema, [&](std::size_t i, const Value& v) -> Ok {
        if (i == char_keys.size() - 1) {
            return read_optional(v, c.object, [](const Value& o) -> Read<std::pair<float, float>> {
                std::pair<float, float> size;
                constexpr std::string_view expected = "a tuple of size 2";
                if (!o.is_array()) return std::unexpected(ReadError::invalid_type(o, expected));
                const auto items = o.items();
                if (items.size() < 2)
                    return std::unexpected(ReadError::invalid_length(items.size(), expected));
                BASE_TRY(put(read_f32_or(items[0], 0.0f), size.first));
                BASE_TRY(put(read_f32_or(items[1], 0.0f), size.second));
                if (items.size() > 2)
                    return std::unexpected(
                        ReadError::invalid_length(items.size(), "fewer elements in array"));
                return size;
            });
        }
        return read_style_field(props::char_fields, i, v, c);
    }));
    return c;
}

const Schema char_props_schema{"CharProps", std::span(char_keys).first(17), 0, 0};

Ok read_char_props_field(std::size_t i, const Value& v, model::CharProps& props) {
    return read_set_field(props::char_fields, i, v, props);
}

Read<model::CharProps> read_char_props(const Value& value) {
    model::CharProps c;
    BASE_TRY(read_record(value, char_props_schema,
                         [&](std::size_t i, const Value& v) { return read_char_props_field(i, v, c); }));
    return c;
}

Read<model::List> read_list_record(const Value& value) {
    model::List l;
    BASE_TRY(read_record(value, list_schema, [&](std::size_t i, const Value& v) -> Ok {
        if (i == 0) return put(read_list_kind(v), l.kind);
        if (i == 1) return put(json::read_u8(v), l.level);
        return put(json::read_f64(v), l.indent);
    }));
    return l;
}

Read<model::ParaDecor> read_para_decor(const Value& value) {
    model::ParaDecor d;
    BASE_TRY(read_record(value, decor_schema, [&](std::size_t i, const Value& v) -> Ok {
        switch (i) {
            case 0:
                return read_optional(v, d.rule_above, read_para_rule);
            case 1:
                return read_optional(v, d.rule_below, read_para_rule);
            case 2:
                return read_optional(v, d.border, read_para_rule);
            default:
                return read_three_state(v, d.shading, read_color_ref);
        }
    }));
    return d;
}

Read<model::ParaExtras> read_para_extras(const Value& value) {
    model::ParaExtras e;
    BASE_TRY(read_record(value, extras_schema, [&](std::size_t i, const Value& v) -> Ok {
        switch (i) {
            case 0:
                return put(read_text(v), e.id);
            case 1:
                return read_three_state(v, e.list, read_list_record);
            case 2:
                return read_optional(v, e.toc_level, u8);
            case 3:
                return put(read_para_decor(v), e.decor);
            case 4:
                return read_optional(v, e.nested, [](const Value& n) -> Read<model::NestedStyle> {
                    model::NestedStyle s;
                    s.count = 1;
                    BASE_TRY(read_record(n, nested_schema, [&](std::size_t k, const Value& f) -> Ok {
                        if (k == 0) return put(read_text(f), s.style);
                        if (k == 1)
                            return put(read_unit_enum<model::NestedUntil>(f, names::nested_until), s.until);
                        return put(json::read_u16(f), s.count);
                    }));
                    return s;
                });
            default:
                return read_list(v, e.grep, [](const Value& g) -> Read<model::GrepRule> {
                    model::GrepRule r;
                    BASE_TRY(read_record(g, grep_schema, [&](std::size_t k, const Value& f) -> Ok {
                        return put(read_text(f), k == 0 ? r.pattern : r.style);
                    }));
                    return r;
                });
        }
    }));
    return e;
}

Read<model::CellProps> read_cell_props(const Value& value) {
    model::CellProps c;
    BASE_TRY(read_record(value, cell_props_schema, [&](std::size_t i, const Value& v) -> Ok {
        auto f64 = [](const Value& n) { return json::read_f64(n); };
        switch (i) {
            case 0:
                return read_optional(v, c.fill, read_paint);
            case 1:
                return read_optional(v, c.inset, f64);
            case 2:
                return read_optional(v, c.vertical, read_vertical_align);
            case 3:
                return read_optional(v, c.stroke_width, f64);
            default:
                return read_optional(v, c.stroke, read_paint);
        }
    }));
    return c;
}

}  // namespace doc_format::detail
