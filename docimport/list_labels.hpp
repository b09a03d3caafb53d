#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace docimport {

// The numeral of list item n in a number format ("A", "a", "I", "i", "upperRoman", "lowerRoman",
// "upperLetter", "lowerLetter"; anything else is decimal).
std::string list_numeral(std::uint64_t n, std::string_view format);
// The numeral followed by ".".
std::string list_number_label(std::uint64_t n, std::string_view format);
// The first character of a list style's bullet text when it shows in any font: not a control character,
// and not one of the private characters that only a symbol font draws as a bullet.
std::optional<std::string> shown_bullet(std::string_view text);

}  // namespace docimport
