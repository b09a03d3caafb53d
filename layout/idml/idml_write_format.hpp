#pragma once

#include <string>
#include <string_view>

namespace layout::idml {

// Every length, coordinate, percentage and tint: at most four decimals, no trailing zeros.
std::string idml_number(double value);
// The scale and rotation factors of a matrix, finer than lengths: over a page, four decimals of a
// rotation would move a corner by hundredths of a point.
std::string idml_ratio(double value);

// An on/off attribute's value.
const char* idml_flag(bool on);

// Document text for an attribute value or element content.
std::string escape_idml_text(std::string_view text);

// A resource, spread or story part around its body.
std::string wrap_idml_part(std::string_view kind, std::string_view body);

// A style reference: the kind's prefix and the id, unless the id already carries that prefix (as ids read
// from IDML do), so that round trips do not stack prefixes.
std::string idml_style_ref(std::string_view kind, std::string_view id);

}  // namespace layout::idml
