#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace manifest_client {

struct Version {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;

    friend auto operator<=>(const Version&, const Version&) = default;
};

// Three parts of 1 to 9 ASCII digits joined by dots, without leading zeros, signs or suffixes.
std::optional<Version> parse_version(std::string_view text);

// Compared part by part as numbers; equal versions are not newer.
bool is_newer(const Version& candidate, const Version& current);

}  // namespace manifest_client
