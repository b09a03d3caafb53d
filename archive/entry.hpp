#pragma once

#include <cstdint>
#include <string>

namespace archive {

// ZIP compression method numbers.
inline constexpr std::uint16_t method_stored = 0;
inline constexpr std::uint16_t method_deflate = 8;
inline constexpr std::uint16_t method_zstd = 93;

// General-purpose flag bits the reader looks at.
inline constexpr std::uint16_t flag_encrypted = 0x0001;
inline constexpr std::uint16_t flag_data_descriptor = 0x0008;
inline constexpr std::uint16_t flag_strong_encryption = 0x0040;
inline constexpr std::uint16_t flag_utf8 = 0x0800;

// One entry of the central directory, as declared there (ZIP64 values already applied).
struct Entry {
    std::string name;      // the stored name when it is valid UTF-8, else decoded from code page 437
    std::string raw_name;  // the name's bytes as stored
    std::uint16_t method = 0;
    std::uint16_t flags = 0;
    std::uint32_t crc32 = 0;
    std::uint64_t packed_size = 0;   // compressed size
    std::uint64_t size = 0;          // declared uncompressed size
    std::uint64_t local_offset = 0;  // where the entry's local header starts
    std::uint64_t data_limit = 0;    // the entry's data must end at or before this offset

    bool encrypted() const { return (flags & (flag_encrypted | flag_strong_encryption)) != 0; }
    bool is_directory() const { return !name.empty() && name.back() == '/'; }
};

}  // namespace archive
