#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace docimport {

// The numeral of list item n in a number format ("A", "a", "I", "i", "upperRoman", "lowerRoman",
// "upperLetter", "lowerLetter"; anything else is decimal).
std::string list_numeral(std::uint64_t n, std::string_view format);
// The numeral followed by ".".
std::string list_number_label(std::uint64_t n, std::string_view format);

}  // namespace docimport
