#include "docimport/unicode_space.hpp"

#include "base/utf8.hpp"

namespace docimport {

bool is_white_space(char32_t cp) {
    if (cp >= 0x09 && cp <= 0x0D) return true;
    if (cp < 0x80) return cp == 0x20;
    if (cp >= 0x2000 && cp <= 0x200A) return true;
    switch (cp) {
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return false;
    }
}

bool is_collapsible_space(char32_t cp) {
    const bool fixed = cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F ||
                       cp == 0x205F || cp == 0x3000;
    return !fixed && is_white_space(cp);
}

bool is_all_white_space(std::string_view text, SpaceTest is_space) {
    for (char32_t cp : base::utf8::CodePoints(text)) {
        if (!is_space(cp)) return false;
    }
    return true;
}

std::string_view trim_start_white_space(std::string_view text, SpaceTest is_space) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        if (!is_space(base::utf8::next(text, next))) break;
        pos = next;
    }
    return text.substr(pos);
}

std::string_view trim_end_white_space(std::string_view text, SpaceTest is_space) {
    std::size_t end = text.size();
    while (end > 0) {
        const auto last = static_cast<unsigned char>(text[end - 1]);
        if (last < 0x80) {
            if (!is_space(last)) break;
            --end;
            continue;
        }
        // Back up to the lead byte of the last character; a stray byte is no white space.
        std::size_t start = end - 1;
        while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        std::size_t pos = start;
        const char32_t cp = base::utf8::next(text, pos);
        if (pos != end || !is_space(cp)) break;
        end = start;
    }
    return text.substr(0, end);
}

std::string_view trim_white_space(std::string_view text) {
    return trim_end_white_space(trim_start_white_space(text));
}

}  // namespace docimport
