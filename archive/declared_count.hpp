#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace archive {

// The number of entries the end record (or the ZIP64 end record it points to) declares, read straight
// from the bytes without opening the archive; none when no such record is found. Lets a caller refuse an
// archive by its count before paying for the directory.
std::optional<std::uint64_t> declared_entry_count(std::span<const std::byte> bytes);

}  // namespace archive
