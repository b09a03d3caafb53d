#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "image_import/codec_image.hpp"
#include "image_import/picture.hpp"

namespace image_import::codecs {

struct CodecHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    CodecColourType colour_type = CodecColourType::Rgba8;
};

// A decoder's result: pixels, the metadata blocks it found and, for formats that keep the
// orientation outside an EXIF block (TIFF's own tag), that orientation.
struct CodecResult {
    CodecImage image;
    PictureMetadata metadata;
    std::optional<int> own_orientation;
};

struct CodecFailure {
    // Either the codec failed, or the size check refused the picture.
    std::variant<CodecError, PictureError> reason;
};

template <typename T>
using CodecExpected = std::expected<T, CodecFailure>;

struct DecodeContext {
    const DecodeLimits& limits;
    std::uint64_t memory_cap;
};

CodecExpected<CodecHeader> png_header(std::span<const std::uint8_t> data, const DecodeContext& context);
CodecExpected<CodecResult> decode_png(std::span<const std::uint8_t> data, const DecodeContext& context);

CodecExpected<CodecHeader> jpeg_header(std::span<const std::uint8_t> data, const DecodeContext& context);
CodecExpected<CodecResult> decode_jpeg(std::span<const std::uint8_t> data, const DecodeContext& context);

CodecExpected<CodecHeader> tiff_header(std::span<const std::uint8_t> data, const DecodeContext& context);
CodecExpected<CodecResult> decode_tiff(std::span<const std::uint8_t> data, const DecodeContext& context);

CodecExpected<CodecHeader> webp_header(std::span<const std::uint8_t> data, const DecodeContext& context);
CodecExpected<CodecResult> decode_webp(std::span<const std::uint8_t> data, const DecodeContext& context);

CodecExpected<CodecHeader> gif_header(std::span<const std::uint8_t> data, const DecodeContext& context);
CodecExpected<CodecResult> decode_gif(std::span<const std::uint8_t> data, const DecodeContext& context);

CodecExpected<CodecHeader> exr_header(std::span<const std::uint8_t> data, const DecodeContext& context);
CodecExpected<CodecResult> decode_exr(std::span<const std::uint8_t> data, const DecodeContext& context);

CodecExpected<CodecHeader> hdr_header(std::span<const std::uint8_t> data, const DecodeContext& context);
CodecExpected<CodecResult> decode_hdr(std::span<const std::uint8_t> data, const DecodeContext& context);

// BMP, TGA and PNM.
CodecExpected<CodecHeader> stb_header(std::span<const std::uint8_t> data, const DecodeContext& context);
CodecExpected<CodecResult> decode_stb(std::span<const std::uint8_t> data, const DecodeContext& context);

// The size checks of a header, before any pixel memory is reserved.
std::expected<void, CodecFailure> check_header(const CodecHeader& header, const DecodeContext& context);

inline CodecFailure codec_failure(CodecError::Kind kind, std::string description) {
    return CodecFailure{CodecError{kind, std::move(description)}};
}
inline CodecFailure memory_failure() {
    return CodecFailure{PictureError::message("decoded pixels exceed the memory limit")};
}

}  // namespace image_import::codecs
