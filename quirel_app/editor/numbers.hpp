#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "doc_format/document_state.hpp"

namespace quirel_app::editor {

// A number with at most `decimals` digits after the point and no trailing zeros: 1.5, 3, 0.
std::string format_number(std::uint16_t decimals, double value);

// The numeric fields' calculator: one sum of products from `cursor`, which ends after the last character
// used; it stops at the first character that cannot continue, so the caller compares the cursor with the
// length. Nothing when an operand is missing or more than 32 brackets and signs nest.
std::optional<double> parse_product(std::u32string_view chars, std::size_t& cursor, std::uint32_t depth);

// One operand: a bracketed expression, a signed operand or a decimal number.
std::optional<double> parse_factor(std::u32string_view chars, std::size_t& cursor, std::uint32_t depth);

// "210 × 297 mm": a size in points written in a unit with that unit's decimals.
std::string format_size_in_units(doc_format::Units units, double width, double height);

// The unit's label ("mm") and how many points one of it holds.
std::string_view units_label(doc_format::Units units);
double points_per_unit(doc_format::Units units);
// The decimals a length in the unit shows.
std::uint16_t units_decimals(doc_format::Units units);

}  // namespace quirel_app::editor
