#include "image_import/limits.hpp"

#include <unistd.h>

#include <algorithm>
#include <limits>

namespace image_import {

std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
    std::uint64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return std::numeric_limits<std::uint64_t>::max();
    return product;
}

PictureError memory_limit_error() {
    return PictureError::message("decoded pixels exceed the memory limit");
}

std::uint64_t memory_cap(const DecodeLimits& limits) {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page_size <= 0) return limits.max_decoded_bytes;
    const std::uint64_t quarter = saturating_mul(static_cast<std::uint64_t>(pages), page_size) / 4;
    return std::min(limits.max_decoded_bytes, quarter);
}

std::expected<void, PictureError> check_picture_size(std::uint64_t width, std::uint64_t height,
                                                     std::uint64_t bytes_per_pixel,
                                                     const DecodeLimits& limits) {
    if (width == 0 || height == 0) return std::unexpected(PictureError::message("the image has no pixels"));
    if (width > limits.max_width || height > limits.max_height)
        return std::unexpected(PictureError::message("one side is longer than allowed"));
    const std::uint64_t pixels = saturating_mul(width, height);
    if (pixels > limits.max_pixels) return std::unexpected(PictureError::message("more pixels than allowed"));
    if (saturating_mul(pixels, bytes_per_pixel) > memory_cap(limits))
        return std::unexpected(memory_limit_error());
    return {};
}

void drop_oversized_metadata(PictureMetadata& metadata, std::uint64_t max_metadata_bytes) {
    for (auto* block : {&metadata.icc_profile, &metadata.exif, &metadata.xmp, &metadata.iptc}) {
        if (*block && block->value().size() > max_metadata_bytes) block->reset();
    }
}

}  // namespace image_import
