#include "manifest_client/version.hpp"

#include <array>

namespace manifest_client {
namespace {

std::optional<std::uint32_t> parse_part(std::string_view part) {
    if (part.empty() || part.size() > 9) return std::nullopt;
    if (part.size() > 1 && part[0] == '0') return std::nullopt;
    std::uint32_t value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

}  // namespace

std::optional<Version> parse_version(std::string_view text) {
    std::array<std::uint32_t, 3> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t dot = text.find('.');
        const bool last = i + 1 == parts.size();
        // The last part runs to the end; a further dot makes a fourth part.
        if (last != (dot == std::string_view::npos)) return std::nullopt;
        auto part = parse_part(text.substr(0, dot));
        if (!part) return std::nullopt;
        parts[i] = *part;
        if (!last) text.remove_prefix(dot + 1);
    }
    return Version{parts[0], parts[1], parts[2]};
}

bool is_newer(const Version& candidate, const Version& current) {
    return candidate > current;
}

}  // namespace manifest_client
