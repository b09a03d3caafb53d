#pragma once

#include <cstdint>
#include <string>

namespace layout::model {

enum class NumberStyle : std::uint8_t { Arabic, RomanUpper, RomanLower, LettersUpper, LettersLower };

// A number written in a style; any style value outside the list is written in decimal.
std::string format_numbering(std::uint32_t number, NumberStyle style);

// Upper-case Roman numerals for 1 to 3999; 0 and larger numbers in decimal.
std::string format_roman(std::uint32_t number);

// Bijective base 26 (A..Z, AA, AB, ...); 0 is the empty text.
std::string format_letters(std::uint32_t number, bool upper);

}  // namespace layout::model
