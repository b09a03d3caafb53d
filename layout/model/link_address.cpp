#include "layout/model/link_address.hpp"

#include <array>
#include <string>

namespace layout::model {

namespace {

// The scheme as a browser reads it: leading blanks dropped, tabs and line breaks inside skipped,
// letters lowered. Empty when the address has no scheme.
std::string scheme_of(std::string_view address) {
    std::string scheme;
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20) {
            continue;
        }
        if (c == ':') return scheme;
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '+' || c == '-' || c == '.';
        if (!allowed) return {};
        scheme.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return {};
}

}  // namespace

bool is_followable_address(std::string_view address) {
    constexpr std::array<std::string_view, 4> kRefused{"javascript", "vbscript", "data", "file"};
    const std::string scheme = scheme_of(address);
    for (const std::string_view refused : kRefused) {
        if (scheme == refused) return false;
    }
    return true;
}

bool is_followable(const Link& link) {
    const auto* url = std::get_if<UrlLink>(&link);
    return !url || is_followable_address(url->url);
}

}  // namespace layout::model
