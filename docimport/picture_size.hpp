#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace docimport {

struct PixelSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The pixel size a picture's header states, within the picture decoder's default limits.
std::optional<PixelSize> picture_pixel_size(std::span<const std::uint8_t> bytes);

}  // namespace docimport
