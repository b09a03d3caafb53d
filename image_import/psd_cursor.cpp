#include "image_import/psd_cursor.hpp"

#include "base/try.hpp"

namespace image_import {

PictureError file_ends_early() {
    return PictureError::message("the file ends early");
}

std::expected<std::span<const std::uint8_t>, PictureError> PsdCursor::take_bytes(std::uint64_t count) {
    if (count > remaining()) return std::unexpected(file_ends_early());
    auto slice = data_.subspan(position_, count);
    position_ += count;
    return slice;
}

std::expected<void, PictureError> PsdCursor::skip_bytes(std::uint64_t count) {
    if (count > remaining()) return std::unexpected(file_ends_early());
    position_ += count;
    return {};
}

std::expected<std::uint8_t, PictureError> PsdCursor::read_u8() {
    BASE_TRY_INTO(bytes, take_bytes(1));
    return (*bytes)[0];
}

std::expected<std::uint16_t, PictureError> PsdCursor::read_u16_be() {
    BASE_TRY_INTO(bytes, take_bytes(2));
    return static_cast<std::uint16_t>(((*bytes)[0] << 8) | (*bytes)[1]);
}

std::expected<std::uint32_t, PictureError> PsdCursor::read_u32_be() {
    BASE_TRY_INTO(bytes, take_bytes(4));
    const auto& b = *bytes;
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

std::expected<std::uint64_t, PictureError> PsdCursor::read_u64_be() {
    BASE_TRY_INTO(high, read_u32_be());
    BASE_TRY_INTO(low, read_u32_be());
    return (std::uint64_t{*high} << 32) | *low;
}

std::expected<std::array<std::uint8_t, 4>, PictureError> PsdCursor::read_tag4() {
    BASE_TRY_INTO(bytes, take_bytes(4));
    return std::array<std::uint8_t, 4>{(*bytes)[0], (*bytes)[1], (*bytes)[2], (*bytes)[3]};
}

std::expected<std::uint64_t, PictureError> PsdCursor::read_section_length(bool is_psb) {
    if (is_psb) return read_u64_be();
    BASE_TRY_INTO(length, read_u32_be());
    return *length;
}

}  // namespace image_import
