#pragma once

// Helpers for the catalogue sources: a message is written once with its seven texts, and each
// language's record picks its own column.

#include <cstddef>
#include <string_view>

#include "texts/language.hpp"
#include "texts/plural.hpp"

namespace texts::detail {

template <std::size_t L, typename... Texts>
consteval std::string_view pick(const Texts&... texts) {
    static_assert(sizeof...(Texts) == language_count, "a message needs one text per language");
    const std::string_view all[] = {std::string_view(texts)...};
    return all[L];
}

// Arguments: English, German, French, Spanish and Hungarian as (one, other); Slovak and Romanian
// as (one, few, other).
template <std::size_t L, typename... Texts>
consteval PluralForms pick_plural(const Texts&... texts) {
    static_assert(sizeof...(Texts) == 16, "a counted message needs 2 forms in five languages and 3 in two");
    const std::string_view all[] = {std::string_view(texts)...};
    constexpr std::size_t first[] = {0, 2, 4, 6, 8, 10, 13};
    const std::size_t at = first[L];
    if (L < 5) return PluralForms{all[at], all[at + 1], all[at + 1]};
    return PluralForms{all[at], all[at + 1], all[at + 2]};
}

}  // namespace texts::detail
