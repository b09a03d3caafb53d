#pragma once

#include <string>
#include <string_view>

namespace docimport {

// Unicode White_Space.
bool is_white_space(char32_t cp);

// True when every character of the text is white space (also for an empty text).
bool is_all_white_space(std::string_view text);

// The text without white space at the front, at the back, or both.
std::string_view trim_start_white_space(std::string_view text);
std::string_view trim_end_white_space(std::string_view text);
std::string_view trim_white_space(std::string_view text);

}  // namespace docimport
