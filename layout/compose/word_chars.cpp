#include "layout/compose/word_chars.hpp"

#include <unicode/uchar.h>

#include "base/utf8.hpp"

namespace layout::compose {

// ASCII is most text; its answers are those of the Unicode properties below.
bool is_word_char(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    const auto code = static_cast<UChar32>(c);
    if (u_hasBinaryProperty(code, UCHAR_ALPHABETIC)) return true;
    const auto type = static_cast<UCharCategory>(u_charType(code));
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool is_white_space_char(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

char32_t char_at(std::string_view text, std::size_t offset, std::size_t* length) {
    if (offset < text.size() && static_cast<unsigned char>(text[offset]) < 0x80) {
        if (length != nullptr) *length = 1;
        return static_cast<unsigned char>(text[offset]);
    }
    std::size_t pos = offset;
    const char32_t c = base::utf8::next(text, pos);
    if (length != nullptr) *length = pos - offset;
    return c;
}

std::size_t previous_char_start(std::string_view text, std::size_t offset) {
    std::size_t start = offset - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    return start;
}

}  // namespace layout::compose
