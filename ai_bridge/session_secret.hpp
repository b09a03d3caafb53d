#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "ai_bridge/bridge_error.hpp"

namespace ai_bridge {

inline constexpr std::size_t session_secret_length = 64;

// 32 bytes from the system's entropy source, written to the file (mode 0600) as 64 lowercase hex
// digits; returns the digits.
std::expected<std::string, BridgeError> make_session_secret(const std::filesystem::path& path);

// The secret as the file holds it; for the relay, which must present it.
std::expected<std::string, BridgeError> read_session_secret(const std::filesystem::path& path);

// Compares in time independent of where the texts differ.
bool secrets_match(std::string_view a, std::string_view b);

}  // namespace ai_bridge
