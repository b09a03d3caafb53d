#include "base/try.hpp"
#include "doc_format/detail/read.hpp"
#include "doc_format/variant_names.hpp"

namespace doc_format::detail {

namespace json = base::json;

namespace {

constexpr std::array<std::string_view, 4> insets_keys = {"top", "left", "bottom", "right"};
constexpr Schema insets_schema{"Insets", insets_keys, first_n(4), first_n(4)};
constexpr std::array<std::string_view, 2> link_names = {"Url", "Page"};

}  // namespace

Read<model::Insets> read_insets(const Value& value) {
    model::Insets out;
    BASE_TRY(read_record(value, insets_schema, [&](std::size_t i, const Value& v) -> Ok {
        double* fields[] = {&out.top, &out.left, &out.bottom, &out.right};
        return put(json::read_f64(v), *fields[i]);
    }));
    return out;
}

Read<std::optional<model::Link>> read_link_target(const Value& value) {
    if (value.is_null()) return std::optional<model::Link>{};
    BASE_TRY_INTO(variant, json::read_variant(value, link_names));
    BASE_TRY_INTO(data, expect_data(*variant, "newtype variant"));
    if (variant->index == 0) {
        BASE_TRY_INTO(url, read_text(**data));
        return std::optional<model::Link>{model::UrlLink{std::move(*url)}};
    }
    BASE_TRY_INTO(page, json::read_u64(**data));
    return std::optional<model::Link>{model::PageLink{*page}};
}

Read<model::VerticalAlign> read_vertical_align(const Value& value) {
    return read_unit_enum<model::VerticalAlign>(value, names::vertical_align);
}

Read<model::NumberStyle> read_numbering_style(const Value& value) {
    return read_unit_enum<model::NumberStyle>(value, names::number_style);
}

}  // namespace doc_format::detail
