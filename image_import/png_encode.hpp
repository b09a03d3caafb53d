#pragma once

#include <expected>

#include "image_import/picture.hpp"

namespace image_import {

// Encodes the pixels as a PNG file of 8- or 16-bit grey or RGB, with alpha when there is an
// extra channel; a profile and an EXIF block (marked upright) are embedded when given.
std::expected<Bytes, PictureError> convert_samples(const PicturePixels& pixels,
                                                   const PictureMetadata& metadata);

// IEEE half to single precision, zeros, subnormals, infinities and NaN kept.
float half_to_float(std::uint16_t bits);

}  // namespace image_import
