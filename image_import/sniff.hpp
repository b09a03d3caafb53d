#pragma once

#include <cstdint>
#include <span>

#include "image_import/picture.hpp"

namespace image_import {

// The format from the first bytes; Unknown when nothing matches.
SniffedFormat sniff_format(std::span<const std::uint8_t> data);

// True when an ISO base media `ftyp` box names a HEIF brand.
bool heif_brand(std::span<const std::uint8_t> data);

}  // namespace image_import
