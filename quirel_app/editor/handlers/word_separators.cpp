#include "quirel_app/editor/handlers/word_separators.hpp"

#include <algorithm>

namespace quirel_app::editor {
namespace {

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

}  // namespace

bool is_word_char(std::u32string_view separators, char32_t c) {
    return !is_white_space(c) && std::ranges::find(separators, c) == separators.end();
}

}  // namespace quirel_app::editor
