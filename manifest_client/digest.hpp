#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace manifest_client {

using Sha256 = std::array<std::uint8_t, 32>;

// 64 lowercase hexadecimal digits; compared with stored checksums by plain equality.
std::string digest_hex(const Sha256& digest);

}  // namespace manifest_client
