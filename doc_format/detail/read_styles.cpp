#include "base/try.hpp"
#include "doc_format/detail/read.hpp"

namespace doc_format::detail {

namespace json = base::json;

namespace {

constexpr std::array<std::string_view, 5> styles_keys = {"sheet", "paragraph_extras", "objects", "cells",
                                                         "tables"};
constexpr Schema styles_schema{"Styles", styles_keys, bits({0}), bits({0})};
constexpr std::array<std::string_view, 4> sheet_keys = {"base_paragraph", "base_character",
                                                        "paragraph_styles", "character_styles"};
constexpr Schema sheet_schema{"StyleSheet", sheet_keys, first_n(4), first_n(4)};
constexpr std::array<std::string_view, 5> named_keys = {"id", "name", "based_on", "next", "props"};
constexpr Schema named_schema{"NamedStyle", named_keys, bits({0, 1, 4}), bits({0, 1, 4})};
constexpr std::array<std::string_view, 2> paragraph_props_keys = {"paragraph", "character"};
constexpr Schema paragraph_props_schema{"ParagraphStyleProps", paragraph_props_keys, first_n(2), first_n(2)};
constexpr std::array<std::string_view, 5> cell_style_keys = {"id", "name", "based_on", "props",
                                                             "paragraph_style"};
constexpr Schema cell_style_schema{"CellStyle", cell_style_keys, bits({0, 1, 3}), bits({0, 1, 3})};
constexpr std::array<std::string_view, 6> table_style_keys = {"id",     "name",      "body",
                                                              "header", "alternate", "border"};
constexpr Schema table_style_schema{"TableStyle", table_style_keys, first_n(4), first_n(4)};

Read<model::ParagraphStyleProps> read_paragraph_style_props(const Value& value) {
    model::ParagraphStyleProps p;
    BASE_TRY(read_record(value, paragraph_props_schema, [&](std::size_t i, const Value& v) -> Ok {
        return i == 0 ? put(read_para_props(v), p.paragraph) : put(read_char_props(v), p.character);
    }));
    return p;
}

template <typename Props, typename ReadProps>
auto named_style(ReadProps read_props) {
    return [read_props](const Value& value) -> Read<model::NamedStyle<Props>> {
        model::NamedStyle<Props> s;
        BASE_TRY(read_record(value, named_schema, [&](std::size_t i, const Value& v) -> Ok {
            switch (i) {
                case 0:
                    return put(read_text(v), s.id);
                case 1:
                    return put(read_text(v), s.name);
                case 2:
                    return read_optional(v, s.based_on, read_text);
                case 3:
                    return read_optional(v, s.next, read_text);
                default:
                    return put(read_props(v), s.props);
            }
        }));
        return s;
    };
}

Read<model::CellStyle> read_cell_style(const Value& value) {
    model::CellStyle s;
    BASE_TRY(read_record(value, cell_style_schema, [&](std::size_t i, const Value& v) -> Ok {
        switch (i) {
            case 0:
                return put(read_text(v), s.id);
            case 1:
                return put(read_text(v), s.name);
            case 2:
                return read_optional(v, s.based_on, read_text);
            case 3:
                return put(read_cell_props(v), s.props);
            default:
                return read_optional(v, s.paragraph_style, read_text);
        }
    }));
    return s;
}

Read<model::TableStyle> read_table_style(const Value& value) {
    model::TableStyle s;
    BASE_TRY(read_record(value, table_style_schema, [&](std::size_t i, const Value& v) -> Ok {
        switch (i) {
            case 0:
                return put(read_text(v), s.id);
            case 1:
                return put(read_text(v), s.name);
            case 2:
                return put(read_cell_props(v), s.body);
            case 3:
                return put(read_cell_props(v), s.header);
            case 4:
                return read_optional(v, s.alternate, read_paint);
            default:
                return put(json::read_f64(v), s.border);
        }
    }));
    return s;
}

}  // namespace

Read<model::Styles> read_styles(const Value& value) {
    model::Styles styles;
    BASE_TRY(read_record(value, styles_schema, [&](std::size_t i, const Value& v) -> Ok {
        switch (i) {
            case 0: {
                model::StyleSheet& sheet = styles.sheet;
                return read_record(v, sheet_schema, [&](std::size_t k, const Value& f) -> Ok {
                    switch (k) {
                        case 0:
                            return put(read_para_style(f), sheet.base_paragraph);
                        case 1:
                            return put(read_char_style(f), sheet.base_character);
                        case 2:
                            return read_list(
                                f, sheet.paragraph_styles,
                                named_style<model::ParagraphStyleProps>(read_paragraph_style_props));
                        default:
                            return read_list(f, sheet.character_styles,
                                             named_style<model::CharProps>(read_char_props));
                    }
                });
            }
            case 1:
                return read_list(v, styles.paragraph_extras, read_para_extras);
            case 2:
                return read_list(v, styles.objects, read_object_style);
            case 3:
                return read_list(v, styles.cells, read_cell_style);
            default:
                return read_list(v, styles.tables, read_table_style);
        }
    }));
    return styles;
}

}  // namespace doc_format::detail
