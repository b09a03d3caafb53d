#include "image_import/png_encode.hpp"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <new>
#include <string>
#include <vector>

#include "base/allocation.hpp"
#include "image_import/codec_image.hpp"
#include "image_import/exif_orientation.hpp"

namespace image_import {
namespace {

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Bytes out;
    std::string error;
    std::vector<png_bytep> rows;

    ~PngWriter() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

void on_error(png_structp png, png_const_charp message) {
    static_cast<PngWriter*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void on_write(png_structp png, png_bytep data, png_size_t length) {
    auto* writer = static_cast<PngWriter*>(png_get_io_ptr(png));
    if (!base::allocated([&] { writer->out.insert(writer->out.end(), data, data + length); }))
        png_error(png, "out of memory");
}

void on_flush(png_structp) {}

float sample_value(const SampleBuffer& samples, std::size_t index) {
    return std::visit(
        [&](const auto& buffer) -> float {
            using T = typename std::decay_t<decltype(buffer)>::value_type;
            if constexpr (std::is_same_v<T, std::uint8_t>)
                return buffer[index] * (1.0f / 255.0f);
            else if constexpr (std::is_same_v<T, std::uint16_t>)
                return buffer[index] * (1.0f / 65535.0f);
            else if constexpr (std::is_same_v<T, F16>)
                return half_to_float(buffer[index].bits);
            else
                return buffer[index];
        },
        samples);
}

// Everything between setjmp and a longjmp lives in `writer`, so no C++ object is skipped.
bool encode(PngWriter& writer, const PicturePixels& pixels, int colour_type, int depth,
            const PictureMetadata& metadata, const Bytes* exif) {
    if (setjmp(png_jmpbuf(writer.png))) return false;
    png_set_write_fn(writer.png, &writer, on_write, on_flush);
    png_set_compression_level(writer.png, 1);
    png_set_filter(writer.png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_IHDR(writer.png, writer.info, pixels.width, pixels.height, depth, colour_type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (metadata.icc_profile && !metadata.icc_profile->empty())
        png_set_iCCP(writer.png, writer.info, "icc", PNG_COMPRESSION_TYPE_BASE, metadata.icc_profile->data(),
                     static_cast<png_uint_32>(metadata.icc_profile->size()));
    if (exif && !exif->empty())
        png_set_eXIf_1(writer.png, writer.info, static_cast<png_uint_32>(exif->size()),
                       const_cast<png_bytep>(exif->data()));
    png_write_info(writer.png, writer.info);
    if (depth == 16) png_set_swap(writer.png);
    png_write_image(writer.png, writer.rows.data());
    png_write_end(writer.png, writer.info);
    return true;
}

}  // namespace

float half_to_float(std::uint16_t bits) {
    const std::uint32_t sign = (bits & 0x8000u) << 16;
    const std::uint32_t exponent = (bits >> 10) & 0x1f;
    const std::uint32_t mantissa = bits & 0x3ffu;
    if (exponent == 0) {
        const float value = std::ldexp(static_cast<float>(mantissa), -24);
        return sign ? -value : value;
    }
    if (exponent == 31) return std::bit_cast<float>(sign | 0x7f800000u | (mantissa << 13));
    return std::bit_cast<float>(sign | ((exponent + 112) << 23) | (mantissa << 13));
}

std::expected<Bytes, PictureError> convert_samples(const PicturePixels& pixels,
                                                   const PictureMetadata& metadata) {
    if (pixels.colour_model == ColourModel::Cmyk || pixels.colour_model == ColourModel::Lab)
        return std::unexpected(PictureError::encode("convert the image to RGB or grayscale first"));
    const unsigned colour = colour_channels(pixels.colour_model);
    const unsigned in_channels = colour + pixels.extra_channels;
    const bool alpha = pixels.extra_channels >= 1;
    const unsigned out_channels = colour + (alpha ? 1 : 0);
    const bool wide = !std::holds_alternative<std::vector<std::uint8_t>>(pixels.samples);
    const std::size_t pixel_count = std::size_t{pixels.width} * pixels.height;
    if (sample_count(pixels.samples) < pixel_count * in_channels)
        return std::unexpected(
            image_error_text({CodecError::Kind::Encoding, "PNG: the sample buffer is too short"}));

    PngWriter writer;
    std::vector<std::uint8_t> narrow;
    std::vector<std::uint16_t> broad;
    const bool room = base::allocated([&] {
        if (wide)
            broad.resize(pixel_count * out_channels);
        else
            narrow.resize(pixel_count * out_channels);
        writer.rows.resize(pixels.height);
    });
    if (!room) return std::unexpected(PictureError::message("decoded pixels exceed the memory limit"));
    for (std::size_t p = 0; p < pixel_count; ++p) {
        for (unsigned c = 0; c < out_channels; ++c) {
            const float v = sample_value(pixels.samples, p * in_channels + c);
            if (wide) {
                broad[p * out_channels + c] =
                    static_cast<std::uint16_t>(std::clamp(0.5f + 65535.0f * v, 0.0f, 65535.0f));
            } else {
                narrow[p * out_channels + c] =
                    static_cast<std::uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f));
            }
        }
    }
    const std::size_t row_bytes = std::size_t{pixels.width} * out_channels * (wide ? 2 : 1);
    auto* base = wide ? reinterpret_cast<png_bytep>(broad.data()) : narrow.data();
    for (std::uint32_t y = 0; y < pixels.height; ++y) writer.rows[y] = base + y * row_bytes;

    std::optional<Bytes> exif;
    if (metadata.exif) exif = reset_exif_orientation(*metadata.exif);
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &writer, on_error, on_warning);
    if (writer.png) writer.info = png_create_info_struct(writer.png);
    if (!writer.png || !writer.info)
        return std::unexpected(
            image_error_text({CodecError::Kind::Encoding, "PNG: the encoder could not start"}));
    png_set_benign_errors(writer.png, 1);
    const int colour_type = colour == 1 ? (alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY)
                                        : (alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
    if (!encode(writer, pixels, colour_type, wide ? 16 : 8, metadata, exif ? &*exif : nullptr))
        return std::unexpected(image_error_text({CodecError::Kind::Encoding, "PNG: " + writer.error}));
    return std::move(writer.out);
}

}  // namespace image_import
