#include "layout/idml/idml_shown_text.hpp"

#include <unicode/uchar.h>

#include "base/utf8.hpp"
#include "layout/idml/idml_xml.hpp"

namespace layout::idml {

namespace {

// The spaces that glue to what follows (no-break and figure spaces) are set, as a tab is.
bool dropped_after_break(char32_t c) {
    return is_unicode_space(c) && !is_idml_line_break(c) && c != '\t' && c != 0xA0 && c != 0x2007 &&
           c != 0x202F;
}

// Closing marks, "!", "?", "," and "/" take no break before them even after blanks, so a line that
// starts with blanks before one of them shows those blanks.
bool holds_blanks_before(char32_t c) {
    switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_LINE_BREAK)) {
        case U_LB_CLOSE_PUNCTUATION:
        case U_LB_CLOSE_PARENTHESIS:
        case U_LB_EXCLAMATION:
        case U_LB_INFIX_NUMERIC:
        case U_LB_BREAK_SYMBOLS:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool is_idml_line_break(char32_t c) {
    return (c >= '\n' && c <= '\r') || c == 0x85 || c == 0x2028 || c == 0x2029;
}

std::string idml_shown_text(std::string_view text, bool& after_break) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        const char32_t c = base::utf8::next(text, pos);
        if (after_break && dropped_after_break(c)) {
            std::size_t end = pos;
            char32_t next = 0;
            for (std::size_t scan = pos; scan < text.size();) {
                next = base::utf8::next(text, scan);
                if (!dropped_after_break(next)) break;
                end = scan;
                next = 0;
            }
            if (next == 0 || !holds_blanks_before(next)) {
                pos = end;
                continue;
            }
        }
        after_break = is_idml_line_break(c);
        out.append(text, at, pos - at);
    }
    return out;
}

}  // namespace layout::idml
