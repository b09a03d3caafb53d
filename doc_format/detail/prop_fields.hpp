#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "layout/model/styles.hpp"
#include "layout/model/text_props.hpp"

// The fields of paragraph and character settings, one table each in key order. A style holds every
// field; the settings of a paragraph or run hold an optional of the style's member. The writer, the
// reader and the test for settings that are all unset walk these tables, so a field is named once.
namespace doc_format::detail::props {

namespace model = layout::model;

// A field's key and its members in the style and in the settings record. `replacement` stands in for
// a 32-bit float that is not finite when read.
template <auto StyleMember, auto PropsMember>
struct Field {
    std::string_view key;
    float replacement = 0.0f;
    static constexpr auto style = StyleMember;
    static constexpr auto props = PropsMember;
};

#define DOC_FORMAT_FIELD(Style, Props, name, ...)     \
    Field<&model::Style::name, &model::Props::name> { \
#name __VA_OPT__(, ) __VA_ARGS__              \
    }

inline constexpr auto para_fields = std::make_tuple(
    DOC_FORMAT_FIELD(ParaStyle, ParaProps, align), DOC_FORMAT_FIELD(ParaStyle, ParaProps, indent_left),
    DOC_FORMAT_FIELD(ParaStyle, ParaProps, indent_right),
    DOC_FORMAT_FIELD(ParaStyle, ParaProps, indent_first),
    DOC_FORMAT_FIELD(ParaStyle, ParaProps, space_before), DOC_FORMAT_FIELD(ParaStyle, ParaProps, space_after),
    DOC_FORMAT_FIELD(ParaStyle, ParaProps, leading), DOC_FORMAT_FIELD(ParaStyle, ParaProps, tabs),
    DOC_FORMAT_FIELD(ParaStyle, ParaProps, default_tab), DOC_FORMAT_FIELD(ParaStyle, ParaProps, hyphenation),
    DOC_FORMAT_FIELD(ParaStyle, ParaProps, drop_cap), DOC_FORMAT_FIELD(ParaStyle, ParaProps, keep),
    DOC_FORMAT_FIELD(ParaStyle, ParaProps, spacing), DOC_FORMAT_FIELD(ParaStyle, ParaProps, composer),
    DOC_FORMAT_FIELD(ParaStyle, ParaProps, direction), DOC_FORMAT_FIELD(ParaStyle, ParaProps, grid));

inline constexpr auto char_fields = std::make_tuple(
    DOC_FORMAT_FIELD(CharStyle, CharProps, font), DOC_FORMAT_FIELD(CharStyle, CharProps, size, 12.0f),
    DOC_FORMAT_FIELD(CharStyle, CharProps, tracking), DOC_FORMAT_FIELD(CharStyle, CharProps, kerning),
    DOC_FORMAT_FIELD(CharStyle, CharProps, baseline_shift), DOC_FORMAT_FIELD(CharStyle, CharProps, position),
    DOC_FORMAT_FIELD(CharStyle, CharProps, caps), DOC_FORMAT_FIELD(CharStyle, CharProps, ligatures),
    DOC_FORMAT_FIELD(CharStyle, CharProps, features), DOC_FORMAT_FIELD(CharStyle, CharProps, variations),
    DOC_FORMAT_FIELD(CharStyle, CharProps, h_scale, 1.0f),
    DOC_FORMAT_FIELD(CharStyle, CharProps, v_scale, 1.0f), DOC_FORMAT_FIELD(CharStyle, CharProps, language),
    DOC_FORMAT_FIELD(CharStyle, CharProps, underline), DOC_FORMAT_FIELD(CharStyle, CharProps, strikethrough),
    DOC_FORMAT_FIELD(CharStyle, CharProps, no_break), DOC_FORMAT_FIELD(CharStyle, CharProps, paint));

#undef DOC_FORMAT_FIELD

// Calls `f(field)` for every field in key order.
template <typename Table, typename F>
constexpr void for_each(const Table& table, F&& f) {
    std::apply([&](const auto&... field) { (f(field), ...); }, table);
}

// Calls `f(field)` for the field at index `i`; false when there is none.
template <typename Table, typename F>
constexpr bool at(const Table& table, std::size_t i, F&& f) {
    return std::apply(
        [&](const auto&... field) {
            std::size_t k = 0;
            return ((k++ == i ? (f(field), true) : false) || ...);
        },
        table);
}

// The keys in order, followed by `more`.
template <typename Table, typename... More>
constexpr auto keys(const Table& table, More... more) {
    std::array<std::string_view, std::tuple_size_v<Table> + sizeof...(More)> out{};
    std::size_t i = 0;
    for_each(table, [&](const auto& field) { out[i++] = field.key; });
    ((out[i++] = more), ...);
    return out;
}

// True when any field of a settings record is set.
template <typename Table, typename Props>
bool any_set(const Table& table, const Props& p) {
    bool set = false;
    for_each(table, [&](const auto& field) { set = set || (p.*field.props).has_value(); });
    return set;
}

// Style members that are optional themselves: null is a value of theirs, so in settings it is "set to
// none" rather than unset.
template <typename T>
struct is_optional : std::false_type {};
template <typename T>
struct is_optional<std::optional<T>> : std::true_type {};

}  // namespace doc_format::detail::props
