#include <webp/decode.h>
#include <webp/demux.h>

#include <new>
#include <string>
#include <vector>

#include "base/allocation.hpp"
#include "base/try.hpp"
#include "image_import/codecs/codec.hpp"

namespace image_import::codecs {
namespace {

CodecFailure status_failure(VP8StatusCode status) {
    switch (status) {
        case VP8_STATUS_OUT_OF_MEMORY:
            return codec_failure(CodecError::Kind::Limits, "WebP decoder out of memory");
        case VP8_STATUS_UNSUPPORTED_FEATURE:
            return codec_failure(CodecError::Kind::Unsupported, "unsupported WebP feature");
        case VP8_STATUS_INVALID_PARAM:
            return codec_failure(CodecError::Kind::Parameter, "invalid WebP parameter");
        case VP8_STATUS_NOT_ENOUGH_DATA:
            return codec_failure(CodecError::Kind::Decoding, "the WebP data ends early");
        default:
            return codec_failure(CodecError::Kind::Decoding, "damaged WebP data");
    }
}

CodecExpected<WebPBitstreamFeatures> features_of(std::span<const std::uint8_t> data) {
    WebPBitstreamFeatures features;
    const VP8StatusCode status = WebPGetFeatures(data.data(), data.size(), &features);
    if (status != VP8_STATUS_OK) return std::unexpected(status_failure(status));
    if (features.has_animation)
        return std::unexpected(codec_failure(CodecError::Kind::Unsupported, "animated WebP"));
    return features;
}

std::optional<Bytes> chunk(WebPDemuxer* demuxer, const char* fourcc) {
    WebPChunkIterator iterator;
    if (!WebPDemuxGetChunk(demuxer, fourcc, 1, &iterator)) return std::nullopt;
    Bytes bytes(iterator.chunk.bytes, iterator.chunk.bytes + iterator.chunk.size);
    WebPDemuxReleaseChunkIterator(&iterator);
    return bytes;
}

}  // namespace

CodecExpected<CodecHeader> webp_header(std::span<const std::uint8_t> data, const DecodeContext&) {
    BASE_TRY_INTO(features, features_of(data));
    return CodecHeader{static_cast<std::uint32_t>(features->width),
                       static_cast<std::uint32_t>(features->height),
                       features->has_alpha ? CodecColourType::Rgba8 : CodecColourType::Rgb8};
}

CodecExpected<CodecResult> decode_webp(std::span<const std::uint8_t> data, const DecodeContext& context) {
    BASE_TRY_INTO(header, webp_header(data, context));
    BASE_TRY(check_header(*header, context));
    // The decoder fills the whole picture at once: a container that ends before its declared
    // size is refused before that buffer exists.
    if (data.size() >= 12) {
        const std::uint64_t riff_size =
            data[4] | (data[5] << 8) | (data[6] << 16) | (std::uint64_t{data[7]} << 24);
        if (riff_size + 8 > data.size())
            return std::unexpected(codec_failure(CodecError::Kind::Decoding, "the WebP data ends early"));
    }
    const bool alpha = header->colour_type == CodecColourType::Rgba8;
    const std::size_t stride = std::size_t{header->width} * (alpha ? 4 : 3);
    std::vector<std::uint8_t> samples;
    if (!base::allocated([&] { samples.resize(stride * header->height); }))
        return std::unexpected(memory_failure());
    const std::uint8_t* done = alpha ? WebPDecodeRGBAInto(data.data(), data.size(), samples.data(),
                                                          samples.size(), static_cast<int>(stride))
                                     : WebPDecodeRGBInto(data.data(), data.size(), samples.data(),
                                                         samples.size(), static_cast<int>(stride));
    if (!done) return std::unexpected(codec_failure(CodecError::Kind::Decoding, "damaged WebP data"));

    CodecResult result;
    result.image = {header->colour_type, header->width, header->height, std::move(samples)};
    WebPData whole{data.data(), data.size()};
    if (WebPDemuxer* demuxer = WebPDemux(&whole)) {
        result.metadata.icc_profile = chunk(demuxer, "ICCP");
        result.metadata.exif = chunk(demuxer, "EXIF");
        result.metadata.xmp = chunk(demuxer, "XMP ");
        WebPDemuxDelete(demuxer);
    }
    return result;
}

}  // namespace image_import::codecs
