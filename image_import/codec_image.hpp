#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "image_import/picture.hpp"

namespace image_import {

enum class CodecColourType : std::uint8_t { L8, La8, Rgb8, Rgba8, L16, La16, Rgb16, Rgba16, Rgb32F, Rgba32F };

std::uint64_t bytes_per_pixel(CodecColourType type);

// A failure reported by one of the image codecs, with the codec's own description.
struct CodecError {
    enum class Kind { Limits, Unsupported, Decoding, Parameter, Input, Encoding };
    Kind kind;
    std::string description;
};

// What a codec decoded: pixels of one colour type, interleaved, rows top to bottom.
struct CodecImage {
    CodecColourType colour_type = CodecColourType::Rgba8;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    SampleBuffer samples;
};

PictureError image_error_text(const CodecError& error);

// Re-checks the decoded size and maps the colour type.
std::expected<PicturePixels, PictureError> pixels_from_codec(CodecImage image, const DecodeLimits& limits);

}  // namespace image_import
