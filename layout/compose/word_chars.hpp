#pragma once

#include <string_view>

namespace layout::compose {

// Letters and digits of every script: Alphabetic, or a number of category Nd, Nl or No.
bool is_word_char(char32_t c);

// Unicode White_Space.
bool is_white_space_char(char32_t c);

// The character at a byte offset and its length (one byte for a malformed sequence).
char32_t char_at(std::string_view text, std::size_t offset, std::size_t* length = nullptr);

// The start of the character that ends at `offset` (offset > 0).
std::size_t previous_char_start(std::string_view text, std::size_t offset);

}  // namespace layout::compose
