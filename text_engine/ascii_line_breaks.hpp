#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace text_engine {

// The UAX #14 break opportunities of text[from, end) as `line_break_opportunities` gives them, worked out
// without the segmenter for plain ASCII text of the classes whose rules are simple (letters, spaces, line
// feeds, tabs and the common punctuation; digits only among letters and spaces). False, with `out` left
// empty, when the text holds anything else.
bool ascii_line_breaks(std::string_view text, std::uint64_t from,
                       std::vector<std::pair<std::uint64_t, bool>>& out);

}  // namespace text_engine
