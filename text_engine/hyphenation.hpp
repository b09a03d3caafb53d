#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text_engine {

// The text before the first '-' or '_', ASCII letters lowercased: "EN_gb" gives "en".
std::string primary_language_subtag(std::string_view tag);

// The pattern language number of a primary subtag: cs 0, nl 1, en 2, fr 3, de 4, hu 5, it 6, pl 7,
// sk 8, es 9; none for any other.
std::optional<std::uint8_t> hyphenation_language(std::string_view subtag);

// Romanian syllable points of a word, counted in characters.
std::vector<std::uint64_t> romanian_hyphenation_points(const std::u32string& word);

// The syllables of a word from the patterns of a language number; the whole word as one syllable when
// the patterns give no point, nothing when the language's patterns cannot be loaded or the word cannot
// be written in their character set.
std::vector<std::string> pattern_syllables(std::string_view word, std::uint8_t language);

// Where a word may be split, in characters from its start, for the language of `tag`.
std::vector<std::uint64_t> hyphenation_points(std::string_view word, std::string_view tag);

}  // namespace text_engine
