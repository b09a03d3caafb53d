#include "image_import/decode_image.hpp"

#include "base/try.hpp"
#include "image_import/codecs/codec.hpp"
#include "image_import/exif_orientation.hpp"
#include "image_import/heif_road.hpp"
#include "image_import/limits.hpp"
#include "image_import/psd_reader.hpp"
#include "image_import/sniff.hpp"

namespace image_import {
namespace {

PictureError failure_text(const codecs::CodecFailure& failure) {
    if (const auto* picture = std::get_if<PictureError>(&failure.reason)) return *picture;
    return image_error_text(std::get<CodecError>(failure.reason));
}

codecs::CodecExpected<codecs::CodecResult> run_codec(std::span<const std::uint8_t> data, SniffedFormat format,
                                                     const codecs::DecodeContext& context) {
    switch (format) {
        case SniffedFormat::Png:
            return codecs::decode_png(data, context);
        case SniffedFormat::Jpeg:
            return codecs::decode_jpeg(data, context);
        case SniffedFormat::Tiff:
            return codecs::decode_tiff(data, context);
        case SniffedFormat::WebP:
            return codecs::decode_webp(data, context);
        case SniffedFormat::Gif:
            return codecs::decode_gif(data, context);
        case SniffedFormat::OpenExr:
            return codecs::decode_exr(data, context);
        case SniffedFormat::Bmp:
        case SniffedFormat::Tga:
            return codecs::decode_stb(data, context);
        case SniffedFormat::RadianceHdr:
            return codecs::decode_hdr(data, context);
        default:
            return std::unexpected(codecs::CodecFailure{PictureError::unreadable()});
    }
}

codecs::CodecExpected<codecs::CodecHeader> run_header(std::span<const std::uint8_t> data,
                                                      SniffedFormat format,
                                                      const codecs::DecodeContext& context) {
    switch (format) {
        case SniffedFormat::Png:
            return codecs::png_header(data, context);
        case SniffedFormat::Jpeg:
            return codecs::jpeg_header(data, context);
        case SniffedFormat::Tiff:
            return codecs::tiff_header(data, context);
        case SniffedFormat::WebP:
            return codecs::webp_header(data, context);
        case SniffedFormat::Gif:
            return codecs::gif_header(data, context);
        case SniffedFormat::OpenExr:
            return codecs::exr_header(data, context);
        case SniffedFormat::Bmp:
        case SniffedFormat::Tga:
            return codecs::stb_header(data, context);
        case SniffedFormat::RadianceHdr:
            return codecs::hdr_header(data, context);
        default:
            return std::unexpected(codecs::CodecFailure{PictureError::unreadable()});
    }
}

std::expected<DecodedPicture, PictureError> codec_road(std::span<const std::uint8_t> data,
                                                       SniffedFormat format, const DecodeLimits& limits) {
    const codecs::DecodeContext context{limits, memory_cap(limits)};
    auto decoded = run_codec(data, format, context);
    if (!decoded) return std::unexpected(failure_text(decoded.error()));
    drop_oversized_metadata(decoded->metadata, limits.max_metadata_bytes);
    BASE_TRY_INTO(pixels, pixels_from_codec(std::move(decoded->image), limits));
    if (decoded->own_orientation && !(decoded->metadata.exif && exif_orientation(*decoded->metadata.exif)))
        *pixels = apply_orientation(std::move(*pixels), *decoded->own_orientation);
    return read_exif(std::move(decoded->metadata), std::move(*pixels), format);
}

}  // namespace

std::expected<DecodedPicture, PictureError> decode_image(std::span<const std::uint8_t> data,
                                                         SniffedFormat format, const DecodeLimits& limits) {
    switch (format) {
        case SniffedFormat::Heif:
            return decode_heif(data, limits);
        case SniffedFormat::Psd:
            return decode_psd(data, limits);
        case SniffedFormat::Unknown:
            return std::unexpected(PictureError::unreadable());
        default:
            return codec_road(data, format, limits);
    }
}

std::expected<PictureInfo, PictureError> read_picture_info(std::span<const std::uint8_t> data,
                                                           const DecodeLimits& limits, SniffedFormat named) {
    SniffedFormat format = sniff_format(data);
    if (format == SniffedFormat::Unknown) format = named;
    switch (format) {
        case SniffedFormat::Unknown:
            return std::unexpected(PictureError::unreadable());
        case SniffedFormat::Heif: {
            BASE_TRY_INTO(size, heif_size(data, limits));
            return PictureInfo{format, size->width, size->height};
        }
        case SniffedFormat::Psd: {
            BASE_TRY_INTO(header, read_psd_header(data));
            const unsigned sample_bytes = header->depth == 16 ? 2 : header->depth == 32 ? 4 : 1;
            BASE_TRY(check_picture_size(header->width, header->height, sample_bytes, limits));
            return PictureInfo{format, header->width, header->height};
        }
        default: {
            const codecs::DecodeContext context{limits, memory_cap(limits)};
            auto header = run_header(data, format, context);
            if (!header) return std::unexpected(failure_text(header.error()));
            if (auto checked = codecs::check_header(*header, context); !checked)
                return std::unexpected(failure_text(checked.error()));
            return PictureInfo{format, header->width, header->height};
        }
    }
}

}  // namespace image_import
