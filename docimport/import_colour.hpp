#pragma once

#include <optional>
#include <string_view>

#include "docimport/import_result.hpp"

namespace docimport {

// Six hexadecimal digits, "#" before them or not, as the office formats write a colour.
std::optional<ImportColour> hex_colour(std::string_view text);

}  // namespace docimport
