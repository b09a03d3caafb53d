#include "docimport/picture_size.hpp"

#include "image_import/decode_image.hpp"

namespace docimport {

std::optional<PixelSize> picture_pixel_size(std::span<const std::uint8_t> bytes) {
    const auto info = image_import::read_picture_info(bytes, image_import::DecodeLimits{});
    if (!info) return std::nullopt;
    return PixelSize{info->width, info->height};
}

}  // namespace docimport
