#pragma once

#include <optional>
#include <string_view>

#include "docimport/import_result.hpp"

namespace docimport {

// Six hexadecimal digits, "#" before them or not, as the office formats write a colour.
std::optional<ImportColour> hex_colour(std::string_view text);

// A shade of a pattern's colour (black where none is given) over a fill (white where none is given), as
// the eye mixes the two: `percent` of the first, 0 to 100, the fill showing through the rest.
ImportColour shade_colour(std::optional<ImportColour> pattern, std::optional<ImportColour> fill,
                          float percent);

}  // namespace docimport
