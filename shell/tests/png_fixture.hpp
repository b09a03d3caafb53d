#pragma once

#include <cstdint>
#include <vector>

#include "image_import/png_encode.hpp"

namespace shell::testing {

// An 8-bit RGBA PNG of one colour, its first pixel `first`.
inline std::vector<std::uint8_t> png_of(std::uint32_t width, std::uint32_t height,
                                        std::uint32_t first_rgba = 0xFF0000FF) {
    image_import::PicturePixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.extra_channels = 1;
    std::vector<std::uint8_t> samples(std::size_t{width} * height * 4, 0x80);
    samples[0] = static_cast<std::uint8_t>(first_rgba >> 24);
    samples[1] = static_cast<std::uint8_t>(first_rgba >> 16);
    samples[2] = static_cast<std::uint8_t>(first_rgba >> 8);
    samples[3] = static_cast<std::uint8_t>(first_rgba);
    pixels.samples = std::move(samples);
    return image_import::convert_samples(pixels, {}).value();
}

}  // namespace shell::testing
