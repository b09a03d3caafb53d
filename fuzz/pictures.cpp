// Every picture decoder road: the first byte picks the format code, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <span>

#include "image_import/decode_image.hpp"
#include "image_import/exif_orientation.hpp"
#include "image_import/png_encode.hpp"
#include "image_import/sniff.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    const auto format = static_cast<image_import::SniffedFormat>(data[0] % 11);

    // Small limits keep each run quick; the checks are the same at any size.
    image_import::DecodeLimits limits;
    limits.max_pixels = 1 << 22;
    limits.max_decoded_bytes = 64 << 20;
    limits.max_width = 1 << 14;
    limits.max_height = 1 << 14;

    (void)image_import::sniff_format(file);
    (void)image_import::read_picture_info(file, limits, format);
    if (auto picture = image_import::decode_image(file, format, limits)) {
        image_import::PictureMetadata metadata;
        metadata.exif = picture->exif;
        (void)image_import::convert_samples(picture->pixels, metadata);
    }
    (void)image_import::reset_exif_orientation(file);
    (void)image_import::exif_orientation(file);
    return 0;
}
