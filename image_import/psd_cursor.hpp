#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <span>

#include "image_import/picture.hpp"

namespace image_import {

// Big-endian reads over one byte string; every read past its end fails.
class PsdCursor {
  public:
    explicit PsdCursor(std::span<const std::uint8_t> data) : data_(data) {}

    std::expected<std::uint8_t, PictureError> read_u8();
    std::expected<std::uint16_t, PictureError> read_u16_be();
    std::expected<std::uint32_t, PictureError> read_u32_be();
    std::expected<std::uint64_t, PictureError> read_u64_be();
    std::expected<std::array<std::uint8_t, 4>, PictureError> read_tag4();
    std::expected<void, PictureError> skip_bytes(std::uint64_t count);
    std::expected<std::span<const std::uint8_t>, PictureError> take_bytes(std::uint64_t count);
    // Unsigned 64-bit in a PSB file, 32-bit in a PSD file.
    std::expected<std::uint64_t, PictureError> read_section_length(bool is_psb);

    std::uint64_t position() const { return position_; }
    std::uint64_t size() const { return data_.size(); }
    std::uint64_t remaining() const { return data_.size() - position_; }
    std::span<const std::uint8_t> rest() const { return data_.subspan(position_); }
    void move_to_end() { position_ = data_.size(); }
    // Only the next byte, without advancing; the cursor must not be at its end.
    std::uint8_t peek() const { return data_[position_]; }

  private:
    std::span<const std::uint8_t> data_;
    std::uint64_t position_ = 0;
};

PictureError file_ends_early();

}  // namespace image_import
