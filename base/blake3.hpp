#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <blake3.h>

namespace base {

using Blake3Digest = std::array<std::uint8_t, 32>;

// Incremental BLAKE3 (the C reference implementation with its SIMD paths underneath).
class Blake3 {
  public:
    Blake3();
    void update(std::span<const std::uint8_t> bytes);
    void update(std::string_view bytes);
    Blake3Digest finish() const;

  private:
    blake3_hasher state_;
};

Blake3Digest blake3(std::span<const std::uint8_t> bytes);
Blake3Digest blake3(std::string_view bytes);

// Lowercase hexadecimal, 64 characters.
std::string to_hex(const Blake3Digest& digest);

}  // namespace base
