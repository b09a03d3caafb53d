#pragma once

#include <cstdint>
#include <expected>
#include <span>

#include "image_import/picture.hpp"

namespace image_import {

// Decodes a picture of a known format (codes 0 to 10) within the limits.
std::expected<DecodedPicture, PictureError> decode_image(std::span<const std::uint8_t> data,
                                                         SniffedFormat format, const DecodeLimits& limits);

struct PictureInfo {
    SniffedFormat format = SniffedFormat::Unknown;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The format and the pixel size read from the header alone, under the same limits as a decode.
// `named` is used when sniffing finds nothing (TGA has no signature; the caller knows the extension).
std::expected<PictureInfo, PictureError> read_picture_info(std::span<const std::uint8_t> data,
                                                           const DecodeLimits& limits,
                                                           SniffedFormat named = SniffedFormat::Unknown);

}  // namespace image_import
