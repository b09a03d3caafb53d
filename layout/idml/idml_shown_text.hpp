#pragma once

#include <string>
#include <string_view>

namespace layout::idml {

// A line break as our layout breaks there: line feed, carriage return, line and paragraph separators.
bool is_idml_line_break(char32_t c);

// The text as our layout shows it: the blanks after a line break left out, since no line starts with
// them, unless a closing mark or other character that takes no break before it follows them. A tab and
// the spaces that do not break hold their place. `after_break` carries over from run to run of one
// paragraph, so that a reader and the writer of the same text agree.
std::string idml_shown_text(std::string_view text, bool& after_break);

}  // namespace layout::idml
