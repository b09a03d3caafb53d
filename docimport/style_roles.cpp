#include "docimport/style_roles.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>
#include <string>

#include "base/utf8.hpp"
#include "docimport/unicode_space.hpp"

namespace docimport {
namespace {

// Checked in this order; the accent-less forms come from names whose accented letter was lost.
constexpr std::array<std::string_view, 9> kHeadingPrefixes = {
    "heading", "berschrift", "\u00fcberschrift", "cmsor", "c\u00edmsor", "nadpis",
    "titre",   "ttulo",      "t\u00edtulo",
};

std::string lower_case(std::string_view text) {
    const std::string valid = base::utf8::sanitize(text);
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(valid.data(), static_cast<int32_t>(valid.size())));
    unicode.toLower(icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

}  // namespace

std::optional<std::uint8_t> heading_level_of_style(std::string_view name) {
    const std::string key = lower_case(trim_white_space(name));
    if (key.size() < 5) return std::nullopt;
    const std::string_view view(key);
    if (view.starts_with("title") || view.starts_with("titel")) return 1;
    for (std::string_view prefix : kHeadingPrefixes) {
        if (!view.starts_with(prefix)) continue;
        const std::string_view rest = trim_start_white_space(view.substr(prefix.size()));
        if (rest.empty() || rest.front() < '0' || rest.front() > '9') return std::nullopt;
        const int digit = rest.front() - '0';
        if (digit == 0) return std::nullopt;
        return static_cast<std::uint8_t>(digit >= 3 ? 3 : digit);
    }
    return std::nullopt;
}

}  // namespace docimport
