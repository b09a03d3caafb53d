#pragma once

#include <string>
#include <string_view>

namespace docimport {

// Unicode White_Space.
bool is_white_space(char32_t cp);

// White space a browser folds and drops at the ends of a line: all but the no-break, thin, em,
// ideographic and other spaces of fixed width, which show as they are.
bool is_collapsible_space(char32_t cp);

using SpaceTest = bool (*)(char32_t);

// True when every character of the text is white space (also for an empty text).
bool is_all_white_space(std::string_view text, SpaceTest is_space = is_white_space);

// The text without white space at the front, at the back, or both.
std::string_view trim_start_white_space(std::string_view text, SpaceTest is_space = is_white_space);
std::string_view trim_end_white_space(std::string_view text, SpaceTest is_space = is_white_space);
std::string_view trim_white_space(std::string_view text);

}  // namespace docimport
