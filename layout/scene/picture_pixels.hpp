#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "image_import/picture.hpp"

namespace layout::scene {

// Straight (not premultiplied) RGBA8, rows top to bottom.
struct RgbaPixels {
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

inline constexpr std::uint32_t kPictureMaxSide = 2048;

// Decodes within fixed limits (40,000 pixels a side, 120 million pixels, 1 GiB) and, when the larger side
// exceeds `max_side`, reduces the picture to fit by averaging; none for anything refused or unreadable.
std::optional<RgbaPixels> decode_picture_pixels(std::span<const std::uint8_t> bytes, std::uint32_t max_side);
// The same within the caller's limits.
std::optional<RgbaPixels> decode_picture_pixels(std::span<const std::uint8_t> bytes, std::uint32_t max_side,
                                                const image_import::DecodeLimits& limits);

// The picture reduced to w × h by area averaging.
RgbaPixels reduce_pixels(const RgbaPixels& source, std::uint32_t width, std::uint32_t height);

}  // namespace layout::scene
