#pragma once

#include <cstdint>
#include <expected>
#include <span>

#include "image_import/picture.hpp"

namespace image_import {

struct PictureSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// HEIF through libheif, which applies the file's own turns itself.
std::expected<DecodedPicture, PictureError> decode_heif(std::span<const std::uint8_t> data,
                                                        const DecodeLimits& limits);
std::expected<PictureSize, PictureError> heif_size(std::span<const std::uint8_t> data,
                                                   const DecodeLimits& limits);

// Undoes premultiplied alpha in place on interleaved RGBA samples.
void unpremultiply_rgba8(std::span<std::uint8_t> samples);
void unpremultiply_rgba16(std::span<std::uint16_t> samples);

}  // namespace image_import
