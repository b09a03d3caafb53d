#pragma once

#include <string_view>

namespace quirel_app::editor {

// The automatic styles' word test: white space and the separators end a word, every other code point
// belongs to one.
bool is_word_char(std::u32string_view separators, char32_t c);

}  // namespace quirel_app::editor
