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
    DOC_FORMAT_TRY(read_record(value, insets_schema, [&](std::size_t i, const Value& v) -> Ok {
        double* fields[] = {&out.top, &out.left, &out.bottom, &out.right};
        return put(json::read_f64(v), *fields[i]);
    }));
    return out;
}

Read<std::optional<model::Link>> read_link_target(const Value& value) {
    if (value.is_null()) return std::optional<model::Link>{};
    auto variant = json::read_variant(value, link_names);
    if (!variant) return std::unexpected(std::move(variant.error()));
    auto data = expect_data(*variant, "newtype variant");
    if (!data) return std::unexpected(std::move(data.error()));
    if (variant->index == 0) {
        auto url = read_text(**data);
        if (!url) return std::unexpected(std::move(url.error()));
        return std::optional<model::Link>{model::UrlLink{std::move(*url)}};
    }
    auto page = json::read_u64(**data);
    if (!page) return std::unexpected(std::move(page.error()));
    return std::optional<model::Link>{model::PageLink{*page}};
}

Read<model::VerticalAlign> read_vertical_align(const Value& value) {
    return read_unit_enum<model::VerticalAlign>(value, names::vertical_align);
}

Read<model::NumberStyle> read_numbering_style(const Value& value) {
    return read_unit_enum<model::NumberStyle>(value, names::number_style);
}

}  // namespace doc_format::detail
