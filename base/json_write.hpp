#pragma once

#include <string>
#include <string_view>

#include "base/json_value.hpp"

namespace base::json {

// No white space at all: {"a":[1,2.0]}. Appends to `out`.
void write_compact(const Value& value, std::string& out);
std::string write_compact(const Value& value);

// One member or element a line, two spaces a level, ": " after keys, "{}" and "[]" when empty,
// and no line break after the last bracket. Appends to `out`.
void write_pretty(const Value& value, std::string& out);
std::string write_pretty(const Value& value);

// The shortest digits that read back to the same double, positional for exponents -5 to 15
// (12.0, 0.00001), otherwise with an exponent (1e+16, 1.5e-7); not finite gives null.
void write_float(double value, std::string& out);

// A quoted text with only the quote, the backslash and control characters escaped.
void write_string(std::string_view text, std::string& out);

}  // namespace base::json
