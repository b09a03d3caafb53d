#include "docimport/html_char_refs.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "base/utf8.hpp"

namespace docimport {
namespace {

// The Latin-1 names, standing in order for U+00A0 to U+00FF.
constexpr std::array<std::string_view, 96> kLatin1Names = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
    "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
    "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
    "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
    "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
    "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
    "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

struct NamedRef {
    std::string_view name;
    char32_t cp;
};

constexpr std::array<NamedRef, 60> kOtherNames = {{
    {"lt", '<'},        {"LT", '<'},        {"gt", '>'},        {"GT", '>'},       {"amp", '&'},
    {"AMP", '&'},       {"quot", 0x22},     {"QUOT", 0x22},     {"apos", 0x27},    {"le", 0x2264},
    {"ge", 0x2265},     {"ne", 0x2260},     {"ensp", 0x2002},   {"emsp", 0x2003},  {"thinsp", 0x2009},
    {"zwnj", 0x200C},   {"zwj", 0x200D},    {"lrm", 0x200E},    {"rlm", 0x200F},   {"Yuml", 0x178},
    {"fnof", 0x192},    {"circ", 0x2C6},    {"tilde", 0x2DC},   {"OElig", 0x152},  {"oelig", 0x153},
    {"Scaron", 0x160},  {"scaron", 0x161},  {"Zcaron", 0x17D},  {"zcaron", 0x17E}, {"Ccaron", 0x10C},
    {"ccaron", 0x10D},  {"Odblac", 0x150},  {"odblac", 0x151},  {"Udblac", 0x170}, {"udblac", 0x171},
    {"ndash", 0x2013},  {"mdash", 0x2014},  {"lsquo", 0x2018},  {"rsquo", 0x2019}, {"sbquo", 0x201A},
    {"ldquo", 0x201C},  {"rdquo", 0x201D},  {"bdquo", 0x201E},  {"bull", 0x2022},  {"dagger", 0x2020},
    {"Dagger", 0x2021}, {"hellip", 0x2026}, {"permil", 0x2030}, {"prime", 0x2032}, {"lsaquo", 0x2039},
    {"rsaquo", 0x203A}, {"euro", 0x20AC},   {"trade", 0x2122},  {"larr", 0x2190},  {"uarr", 0x2191},
    {"rarr", 0x2192},   {"darr", 0x2193},   {"minus", 0x2212},  {"infin", 0x221E}, {"check", 0x2713},
}};

// Bytes 0x80 to 0x9F as windows-1252 reads them.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool is_name_char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '#';
}

int digit_value(char c, int radix) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < radix ? value : -1;
}

std::optional<char32_t> numeric_ref(std::string_view name) {
    if (!name.starts_with('#')) return std::nullopt;
    std::string_view digits = name.substr(1);
    int radix = 10;
    if (digits.starts_with('x') || digits.starts_with('X')) {
        digits.remove_prefix(1);
        radix = 16;
    }
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int d = digit_value(c, radix);
        if (d < 0) return std::nullopt;
        value = value * radix + static_cast<std::uint64_t>(d);
        if (value > 0xFFFFFFFF) return std::nullopt;
    }
    if (value >= 0x80 && value <= 0x9F) return kWindows1252High[value - 0x80];
    if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return base::utf8::kReplacement;
    return static_cast<char32_t>(value);
}

std::optional<char32_t> named_ref(std::string_view name) {
    const auto latin1 = std::find(kLatin1Names.begin(), kLatin1Names.end(), name);
    if (latin1 != kLatin1Names.end()) return static_cast<char32_t>(0xA0 + (latin1 - kLatin1Names.begin()));
    for (const NamedRef& ref : kOtherNames) {
        if (ref.name == name) return ref.cp;
    }
    return std::nullopt;
}

}  // namespace

std::string decode_char_refs(std::string_view text) {
    std::size_t amp = text.find('&');
    if (amp == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (amp != std::string_view::npos) {
        out.append(text.substr(pos, amp - pos));
        std::size_t end = amp + 1;
        while (end < text.size() && is_name_char(text[end])) ++end;
        const std::string_view name = text.substr(amp + 1, end - amp - 1);
        std::optional<char32_t> cp;
        if (!name.empty()) cp = name.front() == '#' ? numeric_ref(name) : named_ref(name);
        if (cp) {
            base::utf8::append(out, *cp);
            if (end < text.size() && text[end] == ';') ++end;
            pos = end;
        } else {
            out.push_back('&');
            pos = amp + 1;
        }
        amp = text.find('&', pos);
    }
    out.append(text.substr(pos));
    return out;
}

}  // namespace docimport
