#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_read.hpp"
#include "base/json_value.hpp"
#include "base/try.hpp"
#include "layout/model/document.hpp"

// The shared machinery of the record readers: records in object or array form, lists, optional values
// and enumerations, each giving the value read or the first error.
namespace doc_format::detail {

namespace model = layout::model;
using base::json::ReadError;
using base::json::Value;

// A reading error's sentence; most come from the conventions' errors, a few are the readers' own.
struct ReadFailure {
    std::string message;
    ReadFailure(const ReadError& error) : message(error.to_string()) {}  // NOLINT: implicit by design
    explicit ReadFailure(std::string text) : message(std::move(text)) {}
};

template <typename T>
using Read = std::expected<T, ReadFailure>;
using Ok = std::expected<void, ReadFailure>;

// A record's keys in declaration order, which is also the order of its array form.
struct Schema {
    std::string_view name;  // "Guide": messages say "struct Guide"
    std::span<const std::string_view> keys;
    std::uint32_t required = 0;        // bit i: key i must occur in the object form
    std::uint32_t array_required = 0;  // bit i: element i must be given in the array form
    bool keeps_unknown = false;        // unknown keys go to `extra`; no array form then

    std::string expected() const { return "struct " + std::string(name); }
};

constexpr std::uint32_t bits(std::initializer_list<int> indices) {
    std::uint32_t mask = 0;
    for (int i : indices) mask |= std::uint32_t{1} << i;
    return mask;
}

constexpr std::uint32_t first_n(int n) {
    return n >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << n) - 1;
}

inline std::size_t key_index(const Schema& schema, std::string_view key) {
    for (std::size_t i = 0; i < schema.keys.size(); ++i)
        if (schema.keys[i] == key) return i;
    return schema.keys.size();
}

// Reads a record: `field(i, value)` reads the value of key or element i into the record being built.
template <typename Field>
Ok read_record(const Value& value, const Schema& schema, Field&& field, model::Extra* extra = nullptr) {
    if (value.is_object()) {
        std::uint32_t seen = 0;
        for (const auto& member : value.members()) {
            const std::size_t i = key_index(schema, member.key());
            if (i == schema.keys.size()) {
                if (schema.keeps_unknown && extra) extra->insert(member.key(), member.value);
                continue;
            }
            const std::uint32_t bit = std::uint32_t{1} << i;
            if (seen & bit) return std::unexpected(ReadError::duplicate_field(schema.keys[i]));
            seen |= bit;
            if (auto read = field(i, member.value); !read) return read;
        }
        const std::uint32_t missing = schema.required & ~seen;
        if (missing) return std::unexpected(ReadError::missing_field(schema.keys[std::countr_zero(missing)]));
        return {};
    }
    if (value.is_array() && !schema.keeps_unknown) {
        const auto items = value.items();
        const std::size_t fields = schema.keys.size();
        for (std::size_t i = 0; i < items.size() && i < fields; ++i)
            if (auto read = field(i, items[i]); !read) return read;
        if (items.size() > fields)
            return std::unexpected(ReadError::invalid_length(items.size(), "fewer elements in array"));
        const std::uint32_t missing = schema.array_required & ~first_n(static_cast<int>(items.size()));
        if (missing)
            return std::unexpected(
                ReadError::invalid_length(static_cast<std::size_t>(std::countr_zero(missing)),
                                          base::json::struct_with_elements(schema.name, fields)));
        return {};
    }
    return std::unexpected(ReadError::invalid_type(value, schema.expected()));
}

// Stores a read value into `target`, passing an error on.
template <typename T, typename U, typename E>
Ok put(std::expected<U, E>&& read, T& target) {
    if (!read) return std::unexpected(std::move(read.error()));
    target = std::move(*read);
    return {};
}

// A list from a JSON array, element by element.
template <typename List, typename Element>
Ok read_list(const Value& value, List& out, Element&& element) {
    if (!value.is_array()) return std::unexpected(ReadError::invalid_type(value, "a sequence"));
    const auto items = value.items();
    out.clear();
    out.reserve(items.size());
    for (const Value& item : items) {
        BASE_TRY_INTO(read, element(item));
        out.push_back(std::move(*read));
    }
    return {};
}

// A list whose elements are read in place, for records large enough that moving each one costs.
template <typename List, typename Fill>
Ok read_list_in_place(const Value& value, List& out, Fill&& fill) {
    if (!value.is_array()) return std::unexpected(ReadError::invalid_type(value, "a sequence"));
    const auto items = value.items();
    out.clear();
    out.reserve(items.size());
    for (const Value& item : items)
        if (auto read = fill(item, out.emplace_back()); !read) return read;
    return {};
}

// Null gives none; anything else is read by `reader`.
template <typename T, typename Reader>
Ok read_optional(const Value& value, std::optional<T>& out, Reader&& reader) {
    if (value.is_null()) {
        out.reset();
        return {};
    }
    BASE_TRY_INTO(read, reader(value));
    out = std::move(*read);
    return {};
}

// Null is "set to none"; absence (not reaching here) stays unset. `out` is a ThreeState, or one boxed.
template <typename ThreeState, typename Reader>
Ok read_three_state(const Value& value, ThreeState& out, Reader&& reader) {
    if (value.is_null()) {
        out.emplace(std::nullopt);
        return {};
    }
    BASE_TRY_INTO(read, reader(value));
    out.emplace(std::move(*read));
    return {};
}

inline Read<std::string> read_text(const Value& value) {
    BASE_TRY_INTO(read, base::json::read_string(value));
    return std::string(*read);
}

// A 32-bit float whose value is beyond the type's range takes `replacement`, so that what was read
// can be written and read again.
inline Read<float> read_f32_or(const Value& value, float replacement) {
    BASE_TRY_INTO(read, base::json::read_f32(value));
    return std::isfinite(*read) ? *read : replacement;
}

// An enumeration value: the variant's index into `names`, its data checked by the caller.
using base::json::Variant;

inline Ok expect_unit(const Variant& variant) {
    if (variant.data && !variant.data->is_null())
        return std::unexpected(ReadError::invalid_type(*variant.data, "unit"));
    return {};
}

// The data of a variant that needs it; a bare name gives "unit variant" expecting `form`.
inline Read<const Value*> expect_data(const Variant& variant, std::string_view form) {
    if (!variant.data) return std::unexpected(ReadError::invalid_type(std::string("unit variant"), form));
    return variant.data;
}

// An enumeration whose variants carry no data.
template <typename Enum, std::size_t N>
Read<Enum> read_unit_enum(const Value& value, const std::array<std::string_view, N>& names) {
    BASE_TRY_INTO(variant, base::json::read_variant(value, names));
    BASE_TRY(expect_unit(*variant));
    return static_cast<Enum>(variant->index);
}

// Data of a struct variant must be an object.
inline Read<const Value*> struct_variant_data(const Variant& variant) {
    BASE_TRY_INTO(data, expect_data(variant, "struct variant"));
    if (!(*data)->is_object()) return std::unexpected(ReadError::invalid_type(**data, "struct variant"));
    return data;
}

// Record readers shared across files.
Read<model::Insets> read_insets(const Value& value);
Read<std::optional<model::Link>> read_link_target(const Value& value);
Read<model::VerticalAlign> read_vertical_align(const Value& value);
Read<model::NumberStyle> read_numbering_style(const Value& value);

Read<model::Process> read_process_color(const Value& value);
Read<model::Color> read_color(const Value& value);
Read<model::ColorRef> read_color_ref(const Value& value);
Read<model::Paint> read_paint(const Value& value);
Read<model::SwatchBook> read_swatch_book(const Value& value);

Read<model::Shape> read_shape_kind(const Value& value);
Read<model::Appearance> read_appearance(const Value& value);
Read<model::ObjectStyle> read_object_style(const Value& value);
Read<model::Item> read_item(const Value& value);
Ok read_items(const Value& value, std::vector<model::Item>& out);

Read<model::ParaStyle> read_para_style(const Value& value);
Read<model::ParaProps> read_para_props(const Value& value);
Read<model::CharStyle> read_char_style(const Value& value);
Read<model::CharProps> read_char_props(const Value& value);
Read<model::List> read_list_record(const Value& value);
Read<model::ParaDecor> read_para_decor(const Value& value);
Read<model::ParaExtras> read_para_extras(const Value& value);
Read<model::CellProps> read_cell_props(const Value& value);
Read<model::Styles> read_styles(const Value& value);

// Stories field by field, for the content reader that reads them straight from the text: each
// `read_*_field` reads the value of key i of its schema into the record.
extern const Schema story_schema;
extern const Schema para_schema;
extern const Schema run_schema;
Ok read_story_field(std::size_t i, const Value& v, model::Story& story);
Ok read_para_field(std::size_t i, const Value& v, model::Para& para);
Ok read_run_field(std::size_t i, const Value& v, model::Run& run);
Ok read_run_into(const Value& value, model::Run& run);
extern const Schema char_props_schema;
Ok read_char_props_field(std::size_t i, const Value& v, model::CharProps& props);
Ok read_block_into(const Value& value, model::Block& block);

// Pages and their items field by field, for the same reader.
extern const Schema page_schema;
extern const Schema item_schema;
extern const Schema rect_schema;
Ok read_page_field(std::size_t i, const Value& v, model::Page& page);
Ok read_page_into(const Value& value, model::Page& page);
Ok read_item_field(std::size_t i, const Value& v, model::Item& item);
Ok read_item_into(const Value& value, model::Item& item);
Ok read_rect_field(std::size_t i, const Value& v, model::Rect& rect);
Ok read_transform_element(std::size_t i, const Value& v, model::Affine& transform);
extern const Schema appearance_schema;
Ok read_appearance_field(std::size_t i, const Value& v, model::Appearance& appearance);
extern const Schema text_frame_schema;
extern const Schema image_frame_schema;
Ok read_text_frame_field(std::size_t i, const Value& v, model::TextFrame& frame);
Ok read_image_frame_field(std::size_t i, const Value& v, model::ImageFrame& frame);

Read<model::Para> read_para(const Value& value);
Ok read_para_into(const Value& value, model::Para& para);
Read<model::Story> read_story(const Value& value);
Read<model::Page> read_page(const Value& value);
Read<model::Document> read_document(const Value& value);

}  // namespace doc_format::detail
