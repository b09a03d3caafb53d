#pragma once

#include "archive/error.hpp"
#include "archive/packed_input.hpp"

#include <cstddef>
#include <expected>
#include <span>
#include <string_view>

namespace archive {

// What decoding into a bounded buffer gave: the bytes produced, and whether the data ended within the
// bound (false when the output was cut at the bound, so more would have followed).
struct Decoded {
    std::size_t size = 0;
    bool whole = false;
};

std::expected<Decoded, Error> copy_stored(PackedInput& input, std::span<std::byte> out,
                                          std::string_view name);
std::expected<Decoded, Error> inflate_into(PackedInput& input, std::span<std::byte> out,
                                           std::string_view name);
std::expected<Decoded, Error> unzstd_into(PackedInput& input, std::span<std::byte> out,
                                          std::string_view name);

}  // namespace archive
