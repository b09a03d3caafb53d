#pragma once

#include <string_view>

namespace ui {

// Unicode White_Space, as ICU reports it.
bool is_unicode_space(char32_t cp);

// The text without Unicode white space at both ends.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace ui
