#include "layout/epub/epub_escape.hpp"

#include "base/utf8.hpp"

namespace layout::epub {

void escape_epub_char(std::string& out, char32_t cp) {
    switch (cp) {
        case '\t':
            out += ' ';
            return;
        case '"':
            out += "&quot;";
            return;
        case '&':
            out += "&amp;";
            return;
        case '\'':
            out += "&apos;";
            return;
        case '<':
            out += "&lt;";
            return;
        case '>':
            out += "&gt;";
            return;
        default:
            break;
    }
    // XML cannot carry these: control characters, C1 controls and the two noncharacters.
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0xFFFE || cp == 0xFFFF) return;
    base::utf8::append(out, cp);
}

std::string escape_epub_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = base::utf8::next(text, pos);
        if (cp == '\n' || cp == 0x2028) {
            out += "<br/>";
        } else {
            escape_epub_char(out, cp);
        }
    }
    return out;
}

std::string escape_epub_attr(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = base::utf8::next(text, pos);
        if (cp == '\n' || cp == '\r' || cp == 0x2028) {
            out += ' ';
        } else {
            escape_epub_char(out, cp);
        }
    }
    return out;
}

}  // namespace layout::epub
