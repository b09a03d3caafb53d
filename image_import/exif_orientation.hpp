#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "image_import/picture.hpp"

namespace image_import {

struct TiffHeader {
    bool little_endian = false;
    std::uint32_t ifd0_offset = 0;
};

struct IfdEntry {
    std::uint64_t value_offset = 0;
    std::uint32_t count = 0;
    std::uint16_t tag = 0;
    std::uint16_t kind = 0;
};

std::expected<TiffHeader, std::string> read_tiff_header(std::span<const std::uint8_t> tiff);

// The entries of the directory at `offset`; empty when it cannot be read.
std::vector<IfdEntry> read_ifd(std::span<const std::uint8_t> tiff, bool little_endian, std::uint64_t offset);

// The pixels turned for EXIF orientations 2 to 8; unchanged for any other value.
PicturePixels apply_orientation(PicturePixels pixels, int orientation);

// A copy of the block whose IFD0 orientation entries say upright.
Bytes reset_exif_orientation(std::span<const std::uint8_t> exif);

// The orientation an EXIF block asks for, when it names one.
std::optional<int> exif_orientation(std::span<const std::uint8_t> exif);

// Turns the pixels as the EXIF block asks and marks the block upright; assembles the result.
DecodedPicture read_exif(PictureMetadata metadata, PicturePixels pixels, SniffedFormat format);

}  // namespace image_import
