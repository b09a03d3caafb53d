#pragma once

#include <optional>
#include <string_view>

#include "docimport/import_result.hpp"

namespace docimport {

// A CSS colour, lower-cased: "#rgb", "#rrggbb" (with alpha or not), "rgb()" or "rgba()" with numbers or
// percentages, or one of the seventeen colour names of CSS 2.1. A colour with no opacity is none.
std::optional<ImportColour> css_colour(std::string_view text);

// The colour of a "background" declaration: its first word that is one.
std::optional<ImportColour> css_background_colour(std::string_view text);

}  // namespace docimport
