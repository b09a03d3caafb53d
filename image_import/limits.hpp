#pragma once

#include <cstdint>
#include <expected>

#include "image_import/picture.hpp"

namespace image_import {

// The size checks every decoder runs before it reserves pixel memory.
std::expected<void, PictureError> check_picture_size(std::uint64_t width, std::uint64_t height,
                                                     std::uint64_t bytes_per_pixel,
                                                     const DecodeLimits& limits);

// The largest buffer a decode may hold: the caller's limit, and never more than a quarter of
// the machine's memory, so that a legal but huge picture fails as an error instead of ending
// the program.
std::uint64_t memory_cap(const DecodeLimits& limits);

// a × b, or the largest value when the product overflows.
std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b);

// Empties every block longer than `max_metadata_bytes`.
void drop_oversized_metadata(PictureMetadata& metadata, std::uint64_t max_metadata_bytes);

PictureError memory_limit_error();

}  // namespace image_import
