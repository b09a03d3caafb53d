#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace shell::ml::testing {

// The bytes the test server serves for a file of a model named `model`: a pattern of `size` bytes.
std::string file_bytes(std::string_view model, std::string_view file, std::uint64_t size);

inline constexpr std::uint64_t big_size = std::uint64_t{64} << 20;
inline constexpr std::uint64_t shared_size = std::uint64_t{8} << 20;

}  // namespace shell::ml::testing
