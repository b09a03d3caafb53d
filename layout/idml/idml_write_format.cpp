#include "layout/idml/idml_write_format.hpp"

#include <fmt/format.h>

#include <cmath>

#include "base/utf8.hpp"
#include "layout/idml/idml_xml.hpp"

namespace layout::idml {

namespace {

// Fixed notation with that many decimals, trailing zeros and a trailing point removed, "-0" as "0".
std::string fixed_number(double value, int decimals) {
    if (!std::isfinite(value)) return "0";
    std::string text = fmt::format("{:.{}f}", value, decimals);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    if (text == "-0") return "0";
    return text;
}

}  // namespace

std::string idml_number(double value) {
    return fixed_number(value, 4);
}

const char* idml_flag(bool on) {
    return on ? "true" : "false";
}

std::string idml_ratio(double value) {
    return fixed_number(value, 10);
}

std::string escape_idml_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        const char32_t cp = base::utf8::next(text, pos);
        switch (cp) {
            case '\t':
                out += '\t';
                break;
            case '\r':
                // A carriage return and line feed are one line break, as our layout breaks there.
                if (pos < text.size() && text[pos] == '\n') break;
                out += "\xE2\x80\xA8";
                break;
            case '\n':
                out += "\xE2\x80\xA8";
                break;
            case '"':
                out += "&quot;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                // Control characters and the two noncharacters XML cannot carry are left out.
                if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0xFFFE || cp == 0xFFFF) break;
                if (cp == base::utf8::kReplacement) {
                    base::utf8::append(out, cp);
                } else {
                    out.append(text, at, pos - at);
                }
        }
    }
    return out;
}

std::string wrap_idml_part(std::string_view kind, std::string_view body) {
    return fmt::format(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<idPkg:{0} xmlns:idPkg=\"{1}\" "
        "DOMVersion=\"8.0\">\n{2}</idPkg:{0}>\n",
        kind, kPackagingNamespace, body);
}

std::string idml_style_ref(std::string_view kind, std::string_view id) {
    const std::string prefix = std::string(kind) + "/";
    if (id.starts_with(prefix)) return escape_idml_text(id);
    return prefix + escape_idml_text(id);
}

}  // namespace layout::idml
