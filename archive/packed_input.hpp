#pragma once

#include "archive/error.hpp"
#include "archive/source.hpp"

#include <cstdint>
#include <expected>
#include <span>
#include <vector>

namespace archive {

// The packed bytes of one entry, handed out in pieces so that a large entry in a file is never read
// into memory whole.
class PackedInput {
  public:
    PackedInput(Source source, std::uint64_t offset, std::uint64_t length);

    // Packed bytes that are already in memory.
    static PackedInput over(std::span<const std::byte> bytes);

    // All the packed bytes at once; only when has_contiguous(), that is when they are in memory or small
    // enough to read in one go.
    std::expected<std::span<const std::byte>, Error> contiguous();
    bool has_contiguous() const;

    // The next piece; an empty span at the end.
    std::expected<std::span<const std::byte>, Error> next();

  private:
    Source source_;
    std::uint64_t offset_;
    std::uint64_t remaining_;
    std::vector<std::byte> buffer_;
};

}  // namespace archive
