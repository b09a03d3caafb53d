#pragma once

// Record layouts shared by the reader and the writer.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace archive::zip_format {

inline constexpr std::uint32_t local_signature = 0x04034b50;
inline constexpr std::uint32_t central_signature = 0x02014b50;
inline constexpr std::uint32_t end_signature = 0x06054b50;
inline constexpr std::uint32_t zip64_end_signature = 0x06064b50;
inline constexpr std::uint32_t zip64_locator_signature = 0x07064b50;
inline constexpr std::uint16_t zip64_extra_id = 0x0001;

inline constexpr std::size_t local_header_size = 30;
inline constexpr std::size_t central_header_size = 46;
inline constexpr std::size_t end_record_size = 22;
inline constexpr std::size_t zip64_end_record_size = 56;
inline constexpr std::size_t zip64_locator_size = 20;
inline constexpr std::size_t max_comment = 0xFFFF;

inline constexpr std::uint32_t max32 = 0xFFFFFFFF;
inline constexpr std::uint16_t max16 = 0xFFFF;

inline std::uint16_t load16(const std::byte* p) {
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(p[0]) | std::to_integer<unsigned>(p[1]) << 8);
}

inline std::uint32_t load32(const std::byte* p) {
    return static_cast<std::uint32_t>(load16(p)) | static_cast<std::uint32_t>(load16(p + 2)) << 16;
}

inline std::uint64_t load64(const std::byte* p) {
    return static_cast<std::uint64_t>(load32(p)) | static_cast<std::uint64_t>(load32(p + 4)) << 32;
}

// Appends little-endian fields to a header under construction.
class HeaderBuilder {
  public:
    explicit HeaderBuilder(std::vector<std::byte>& out) : out_(out) {}
    HeaderBuilder& u16(std::uint64_t v) { return put(v, 2); }
    HeaderBuilder& u32(std::uint64_t v) { return put(v, 4); }
    HeaderBuilder& u64(std::uint64_t v) { return put(v, 8); }
    HeaderBuilder& bytes(std::span<const std::byte> b) {
        out_.insert(out_.end(), b.begin(), b.end());
        return *this;
    }

  private:
    HeaderBuilder& put(std::uint64_t v, int count) {
        for (int i = 0; i < count; ++i) out_.push_back(static_cast<std::byte>(v >> (8 * i)));
        return *this;
    }
    std::vector<std::byte>& out_;
};

}  // namespace archive::zip_format
