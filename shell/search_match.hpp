#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// A letter or a digit of any script: alphabetic, or of a numeric category.
bool is_alphanumeric(char32_t c);

// Lower case (ASCII and Latin-1 capitals directly, the rest by the full Unicode mapping), then the
// accents of the interface languages folded away; æ, ð, þ and ß stay.
std::string normalize_search_text(std::string_view text);

// How well a typed query matches an entry: for each word of the query 3 when it begins a word of
// the label, 2 when it is inside the label, 1 when it is in the other text; plus 2 when the label
// begins with the whole query. None when a word is found nowhere or the query has no words.
std::optional<std::uint32_t> search_match_score(std::string_view query, std::string_view label,
                                                std::string_view text);

}  // namespace shell
