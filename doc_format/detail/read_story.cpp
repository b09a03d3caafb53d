#include "base/try.hpp"
#include "doc_format/detail/read.hpp"
#include "doc_format/variant_names.hpp"

namespace doc_format::detail {

namespace json = base::json;

namespace {

constexpr std::array<std::string_view, 6> para_keys = {"style", "props", "runs", "start", "list", "decor"};
constexpr std::array<std::string_view, 5> run_keys = {"text", "style", "props", "special", "link"};
constexpr std::array<std::string_view, 8> special_names = {
    "PageNumber", "Variable", "SectionMarker", "Anchor", "CrossRef", "Footnote", "Object", "IndexTerm"};
constexpr std::array<std::string_view, 3> cross_ref_keys = {"target", "template", "missing"};
constexpr Schema cross_ref_schema{"CrossRef", cross_ref_keys, first_n(3), first_n(3)};
constexpr std::array<std::string_view, 2> target_names = {"Anchor", "Heading"};
constexpr std::array<std::string_view, 3> story_keys = {"id", "blocks", "frames"};
constexpr std::array<std::string_view, 2> block_names = {"Para", "Table"};
constexpr std::array<std::string_view, 7> table_keys = {"columns", "rows",  "header_rows", "footer_rows",
                                                        "cells",   "style", "space"};
constexpr Schema table_schema{"Table", table_keys, bits({0, 1, 4}), bits({0, 1, 4})};
constexpr std::array<std::string_view, 7> cell_keys = {"row",        "column", "row_span", "column_span",
                                                       "paragraphs", "style",  "props"};
constexpr Schema cell_schema{"Cell", cell_keys, bits({0, 1, 4}), bits({0, 1, 4})};

Read<model::CrossRefTarget> read_cross_ref_target(const Value& value) {
    BASE_TRY_INTO(variant, json::read_variant(value, target_names));
    BASE_TRY_INTO(data, expect_data(*variant, "newtype variant"));
    BASE_TRY_INTO(text, read_text(**data));
    if (variant->index == 0) return model::CrossRefTarget{model::Anchor{std::move(*text)}};
    return model::CrossRefTarget{model::HeadingTarget{std::move(*text)}};
}

Read<model::RunSpecial> read_special(const Value& value) {
    BASE_TRY_INTO(variant, json::read_variant(value, special_names));
    if (variant->index == 2) {
        BASE_TRY(expect_unit(*variant));
        return model::RunSpecial{model::SectionMarker{}};
    }
    BASE_TRY_INTO(data, expect_data(*variant, "newtype variant"));
    const Value& v = **data;
    auto text = [&]() { return read_text(v); };
    switch (variant->index) {
        case 0: {
            BASE_TRY_INTO(kind, read_unit_enum<model::PageNumberKind>(v, names::page_number_kind));
            return model::RunSpecial{model::PageNumber{*kind}};
        }
        case 4: {
            model::CrossRef ref;
            BASE_TRY(read_record(v, cross_ref_schema, [&](std::size_t i, const Value& f) -> Ok {
                if (i == 0) return put(read_cross_ref_target(f), ref.target);
                return put(read_text(f), i == 1 ? ref.template_ : ref.missing);
            }));
            return model::RunSpecial{std::move(ref)};
        }
        case 6: {
            BASE_TRY_INTO(item, read_item(v));
            return model::RunSpecial{model::AnchoredObject{std::move(*item)}};
        }
        default:
            break;
    }
    BASE_TRY_INTO(t, text());
    switch (variant->index) {
        case 1:
            return model::RunSpecial{model::VariableRef{std::move(*t)}};
        case 3:
            return model::RunSpecial{model::Anchor{std::move(*t)}};
        case 5:
            return model::RunSpecial{model::Footnote{std::move(*t)}};
        default:
            return model::RunSpecial{model::IndexTerm{std::move(*t)}};
    }
}

Ok read_paras(const Value& value, std::vector<model::Para>& out) {
    return read_list_in_place(value, out, read_para_into);
}

Read<model::Table> read_table(const Value& value) {
    model::Table t;
    t.space = 0.0;
    BASE_TRY(read_record(value, table_schema, [&](std::size_t i, const Value& v) -> Ok {
        auto f64 = [](const Value& n) { return json::read_f64(n); };
        switch (i) {
            case 0:
                return read_list(v, t.columns, f64);
            case 1:
                return read_list(v, t.rows, f64);
            case 2:
                return put(json::read_u64(v), t.header_rows);
            case 3:
                return put(json::read_u64(v), t.footer_rows);
            case 4:
                return read_list(v, t.cells, [](const Value& c) -> Read<model::Cell> {
                    model::Cell cell;
                    BASE_TRY(read_record(c, cell_schema, [&](std::size_t k, const Value& f) -> Ok {
                        switch (k) {
                            case 0:
                                return put(json::read_u64(f), cell.row);
                            case 1:
                                return put(json::read_u64(f), cell.column);
                            case 2:
                                return put(json::read_u64(f), cell.row_span);
                            case 3:
                                return put(json::read_u64(f), cell.column_span);
                            case 4:
                                return read_paras(f, cell.paragraphs);
                            case 5:
                                return read_optional(f, cell.style, read_text);
                            default:
                                return put(read_cell_props(f), cell.props);
                        }
                    }));
                    return cell;
                });
            case 5:
                return read_optional(v, t.style, read_text);
            default:
                return put(json::read_f64(v), t.space);
        }
    }));
    return t;
}

}  // namespace

const Schema para_schema{"Para", para_keys, bits({2}), bits({2}), true};
const Schema run_schema{"Run", run_keys, bits({0}), bits({0})};
const Schema story_schema{"Story", story_keys, first_n(3), first_n(3), true};

Ok read_run_field(std::size_t i, const Value& v, model::Run& run) {
    switch (i) {
        case 0:
            return put(read_text(v), run.text);
        case 1:
            return read_optional(v, run.style, read_text);
        case 2:
            return put(read_char_props(v), run.props);
        case 3: {
            std::optional<model::RunSpecial> special;
            BASE_TRY(read_optional(v, special, read_special));
            run.special = std::move(special);
            return {};
        }
        default:
            return put(read_link_target(v), run.link);
    }
}

Ok read_run_into(const Value& value, model::Run& run) {
    return read_record(value, run_schema,
                       [&](std::size_t i, const Value& v) { return read_run_field(i, v, run); });
}

Ok read_para_field(std::size_t i, const Value& v, model::Para& para) {
    switch (i) {
        case 0:
            return read_optional(v, para.style, read_text);
        case 1:
            return put(read_para_props(v), para.props);
        case 2:
            return read_list_in_place(v, para.runs, read_run_into);
        case 3:
            return put(read_unit_enum<model::ParaStart>(v, names::para_start), para.start);
        case 4:
            return read_three_state(v, para.list, read_list_record);
        default:
            return put(read_para_decor(v), para.decor);
    }
}

Ok read_story_field(std::size_t i, const Value& v, model::Story& story) {
    if (i == 0) return put(json::read_u64(v), story.id);
    if (i == 1) return read_list_in_place(v, story.blocks, read_block_into);
    return read_list(v, story.frames, [](const Value& n) { return json::read_u64(n); });
}

Ok read_block_into(const Value& value, model::Block& block) {
    BASE_TRY_INTO(variant, json::read_variant(value, block_names));
    BASE_TRY_INTO(data, expect_data(*variant, "newtype variant"));
    if (variant->index == 0) return read_para_into(**data, block.emplace<model::Para>());
    return put(read_table(**data), block.emplace<model::Table>());
}

Read<model::Para> read_para(const Value& value) {
    model::Para para;
    BASE_TRY(read_para_into(value, para));
    return para;
}

Ok read_para_into(const Value& value, model::Para& para) {
    if (!value.is_object()) return std::unexpected(ReadError::invalid_type(value, "struct Para"));
    return read_record(
        value, para_schema, [&](std::size_t i, const Value& v) { return read_para_field(i, v, para); },
        &para.extra);
}

Read<model::Story> read_story(const Value& value) {
    if (!value.is_object()) return std::unexpected(ReadError::invalid_type(value, "struct Story"));
    model::Story story;
    BASE_TRY(read_record(
        value, story_schema, [&](std::size_t i, const Value& v) { return read_story_field(i, v, story); },
        &story.extra));
    return story;
}

}  // namespace doc_format::detail
