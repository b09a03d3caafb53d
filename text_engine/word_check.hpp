#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text_engine/font_handle.hpp"

namespace text_engine {

// A byte range [first, second) of a UTF-8 text.
using WordRange = std::pair<std::uint64_t, std::uint64_t>;

// Answers whether a word is spelled correctly in a language; the spell checker sits behind it.
using WordChecker = std::function<bool(std::string_view word, std::string_view language)>;

// ASCII white space and every character with the Unicode White_Space property.
bool is_white_space(char32_t c);

// Tokens between white space that contain "://" or "@", or begin with "www." and are 4 bytes or more.
std::vector<WordRange> url_like_spans(std::string_view text);

// The word-like (letters or numbers) segments at Unicode word boundaries.
std::vector<WordRange> word_ranges(std::string_view text);
// The same into a caller's list, which is emptied first.
void word_ranges_into(std::string_view text, std::vector<WordRange>& out);

// The ranges of words the checker rejects; URLs, single letters, words with digits and short words in
// capitals are not asked about.
std::vector<WordRange> find_misspellings(std::string_view text, const WordChecker& checker,
                                         std::string_view language);

// The characters of the text other than white space.
std::vector<char32_t> text_to_chars(std::string_view text);

// An inclusive code point range walked by `next_font_char`.
struct FontCharRange {
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    bool finished = false;
};

// The next code point of the range that the font can show, skipping controls and white space.
std::optional<char32_t> next_font_char(const FontHandle& font, FontCharRange& range);

}  // namespace text_engine
