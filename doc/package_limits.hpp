#pragma once

#include <cstdint>

namespace doc {

// Bounds a document file must keep before any of its data is unpacked.
struct PackageLimits {
    std::uint64_t max_entries = 0;
    std::uint64_t max_manifest = 0;   // declared size of "manifest.json"
    std::uint64_t max_document = 0;   // of "document.json" and of each part
    std::uint64_t max_chunk = 0;      // of each chunk
    std::uint64_t max_thumbnail = 0;  // of "thumbnail.png"
    std::uint64_t max_other = 0;      // of each entry of unknown role
    std::uint64_t max_total = 0;      // all declared sizes together
    std::uint64_t max_ratio = 0;      // declared over packed size, for entries above 1 MiB
};

inline constexpr std::uint64_t mimetype_limit = 128;
// Entries up to this size are never judged by their compression ratio.
inline constexpr std::uint64_t ratio_threshold = 1048576;

// Opening a document.
inline constexpr PackageLimits open_limits{
    .max_entries = 200000,
    .max_manifest = 16777216,
    .max_document = 268435456,
    .max_chunk = 2147483648,
    .max_thumbnail = 16777216,
    .max_other = 67108864,
    .max_total = 4294967296,
    .max_ratio = 1000,
};

// The self-test's tighter bounds.
inline constexpr PackageLimits self_test_limits{
    .max_entries = 256,
    .max_manifest = 1048576,
    .max_document = 4194304,
    .max_chunk = 8388608,
    .max_thumbnail = 1048576,
    .max_other = 1048576,
    .max_total = 33554432,
    .max_ratio = 1000,
};

}  // namespace doc
