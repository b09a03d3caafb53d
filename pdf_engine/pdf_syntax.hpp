#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pdf_engine {

// A coordinate or length as written: not finite becomes 0, others are clamped to +-10000000 and
// rounded to a 32-bit float.
float pdf_coordinate(double value);
// A colour component or tint: clamped to 0..1, not finite becomes 0.
float pdf_component(double value);
// A line width or dash length: a coordinate, raised to 0 when negative.
float pdf_length(double value);

// A whole value as an integer, any other in the shortest decimal form that reads back as the same float.
void write_number(std::string& out, float value);
// The value with the fewest decimals (at most six) that stays within `tolerance` of it, written without
// a zero before the point; not finite becomes 0. Returns the value as a reader gets it back.
double write_rounded(std::string& out, double value, double tolerance);
// The most characters write_rounded writes: a sign, eight whole digits, the point and six decimals.
inline constexpr std::size_t kMostRoundedChars = 16;
struct Rounded {
    char* end = nullptr;  // of what was written
    double value = 0;     // as a reader gets it back
};
// write_rounded into `out`, which has room for kMostRoundedChars.
Rounded write_rounded(char* out, double value, double tolerance);
// A hexadecimal string when a byte is 0x80 or above, else a literal string with escapes.
void write_string(std::string& out, std::string_view bytes);

}  // namespace pdf_engine
