#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/allocation.hpp"
#include "base/try.hpp"
#include "image_import/codecs/codec.hpp"
#include "image_import/growing_rows.hpp"

namespace image_import::codecs {
namespace {

struct MemoryFile {
    std::span<const std::uint8_t> data;
    toff_t position = 0;
    std::string error;
};

tmsize_t on_read(thandle_t handle, void* out, tmsize_t size) {
    auto* file = static_cast<MemoryFile*>(handle);
    if (size < 0 || file->position >= file->data.size()) return 0;
    const auto count = std::min<toff_t>(static_cast<toff_t>(size), file->data.size() - file->position);
    std::memcpy(out, file->data.data() + file->position, count);
    file->position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t on_write(thandle_t, void*, tmsize_t) {
    return 0;
}

toff_t on_seek(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR) base = file->position;
    if (whence == SEEK_END) base = file->data.size();
    file->position = base + offset;
    return file->position;
}

int on_close(thandle_t) {
    return 0;
}
toff_t on_size(thandle_t handle) {
    return static_cast<MemoryFile*>(handle)->data.size();
}

int on_map(thandle_t handle, void** base, toff_t* size) {
    auto* file = static_cast<MemoryFile*>(handle);
    *base = const_cast<std::uint8_t*>(file->data.data());
    *size = file->data.size();
    return 1;
}

void on_unmap(thandle_t, void*, toff_t) {}

int on_error(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto* file = static_cast<MemoryFile*>(user);
    if (!file->error.empty()) return 1;
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    file->error = module ? std::string(module) + ": " + text : text;
    return 1;
}

int on_warning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

TiffHandle open_tiff(MemoryFile& file, std::uint64_t memory_cap) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(
        options, static_cast<tmsize_t>(std::min<std::uint64_t>(memory_cap, INT64_MAX)));
    TIFFOpenOptionsSetErrorHandlerExtR(options, on_error, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(options, on_warning, &file);
    TIFF* tiff = TIFFClientOpenExt("memory", "r", &file, on_read, on_write, on_seek, on_close, on_size,
                                   on_map, on_unmap, options);
    TIFFOpenOptionsFree(options);
    return TiffHandle(tiff);
}

struct Layout {
    CodecHeader header;
    bool direct = false;  // samples read as stored; otherwise through the RGBA converter
    unsigned stored_channels = 0;
    bool has_alpha = false;
};

Layout layout_of(TIFF* tiff) {
    Layout layout;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t samples = 1, bits = 1, format = SAMPLEFORMAT_UINT, photometric = PHOTOMETRIC_MINISBLACK,
                  planar = PLANARCONFIG_CONTIG, extra_count = 0;
    std::uint16_t* extra_kinds = nullptr;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extra_count, &extra_kinds);
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric)) photometric = PHOTOMETRIC_MINISBLACK;
    layout.header.width = width;
    layout.header.height = height;
    layout.has_alpha = extra_count > 0;

    const bool grey = photometric == PHOTOMETRIC_MINISBLACK;
    const bool rgb = photometric == PHOTOMETRIC_RGB;
    const unsigned colour = grey ? 1 : 3;
    const bool shape_ok = (grey || rgb) && samples == colour + extra_count && extra_count <= 1 &&
                          planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(tiff);
    const bool uint_ok = format == SAMPLEFORMAT_UINT && (bits == 8 || bits == 16);
    const bool float_ok = format == SAMPLEFORMAT_IEEEFP && bits == 32 && rgb;
    layout.direct = shape_ok && (uint_ok || float_ok);
    layout.stored_channels = samples;
    if (layout.direct) {
        const bool alpha = extra_count == 1;
        if (float_ok) {
            layout.header.colour_type = alpha ? CodecColourType::Rgba32F : CodecColourType::Rgb32F;
        } else if (bits == 16) {
            layout.header.colour_type = grey ? (alpha ? CodecColourType::La16 : CodecColourType::L16)
                                             : (alpha ? CodecColourType::Rgba16 : CodecColourType::Rgb16);
        } else {
            layout.header.colour_type = grey ? (alpha ? CodecColourType::La8 : CodecColourType::L8)
                                             : (alpha ? CodecColourType::Rgba8 : CodecColourType::Rgb8);
        }
    } else {
        layout.header.colour_type = layout.has_alpha ? CodecColourType::Rgba8 : CodecColourType::Rgb8;
    }
    return layout;
}

CodecFailure tiff_failure(const MemoryFile& file, const char* fallback) {
    if (file.error.find("byte limit defined in open options") != std::string::npos)
        return codec_failure(CodecError::Kind::Limits, file.error);
    return codec_failure(CodecError::Kind::Decoding, file.error.empty() ? fallback : file.error);
}

template <typename T>
CodecExpected<std::vector<T>> read_direct(TIFF* tiff, const Layout& layout, MemoryFile& file) {
    const std::size_t row_samples = std::size_t{layout.header.width} * layout.stored_channels;
    if (static_cast<std::size_t>(TIFFScanlineSize64(tiff)) != row_samples * sizeof(T))
        return std::unexpected(codec_failure(CodecError::Kind::Decoding, "unexpected TIFF scanline size"));
    GrowingRows<T> rows(row_samples, layout.header.height);
    for (std::uint32_t y = 0; y < layout.header.height; ++y) {
        T* row = rows.row(y);
        if (!row) return std::unexpected(memory_failure());
        if (TIFFReadScanline(tiff, row, y, 0) < 0)
            return std::unexpected(tiff_failure(file, "damaged TIFF data"));
    }
    return rows.take();
}

CodecExpected<std::vector<std::uint8_t>> read_through_rgba(TIFF* tiff, const Layout& layout,
                                                           MemoryFile& file) {
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tiff, message))
        return std::unexpected(codec_failure(CodecError::Kind::Unsupported, message));
    TIFFRGBAImage image{};
    if (!TIFFRGBAImageBegin(&image, tiff, 0, message))
        return std::unexpected(codec_failure(CodecError::Kind::Decoding, message));
    // The file's own orientation is applied afterwards with the EXIF transform, so none here.
    image.req_orientation = image.orientation;
    const std::uint32_t width = layout.header.width;
    const std::uint32_t height = layout.header.height;
    const unsigned channels = layout.has_alpha ? 4 : 3;
    const std::uint32_t band = 64;
    std::vector<std::uint32_t> raster;
    GrowingRows<std::uint8_t> rows(std::size_t{width} * channels, height);
    bool ok = base::allocated([&] { raster.resize(std::size_t{width} * band); });
    for (std::uint32_t y0 = 0; ok && y0 < height; y0 += band) {
        const std::uint32_t rows_here = std::min(band, height - y0);
        image.row_offset = static_cast<int>(y0);
        if (!TIFFRGBAImageGet(&image, raster.data(), width, rows_here)) {
            TIFFRGBAImageEnd(&image);
            return std::unexpected(tiff_failure(file, "damaged TIFF data"));
        }
        for (std::uint32_t r = 0; r < rows_here; ++r) {
            std::uint8_t* out = rows.row(y0 + r);
            if (!out) {
                ok = false;
                break;
            }
            for (std::uint32_t x = 0; x < width; ++x, out += channels) {
                const std::uint32_t pixel = raster[std::size_t{r} * width + x];
                const unsigned a = TIFFGetA(pixel);
                const unsigned rgb[3] = {TIFFGetR(pixel), TIFFGetG(pixel), TIFFGetB(pixel)};
                for (int c = 0; c < 3; ++c) {
                    // The converter hands out premultiplied colour; pictures here keep straight alpha.
                    out[c] = static_cast<std::uint8_t>(layout.has_alpha && a > 0 && a < 255
                                                           ? std::min(255u, (rgb[c] * 255 + a / 2) / a)
                                                           : rgb[c]);
                }
                if (layout.has_alpha) out[3] = static_cast<std::uint8_t>(a);
            }
        }
    }
    TIFFRGBAImageEnd(&image);
    if (!ok) return std::unexpected(memory_failure());
    return rows.take();
}

std::optional<Bytes> tag_bytes(TIFF* tiff, ttag_t tag, std::size_t unit) {
    std::uint32_t count = 0;
    void* data = nullptr;
    if (!TIFFGetField(tiff, tag, &count, &data) || !data || count == 0) return std::nullopt;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return Bytes(bytes, bytes + std::size_t{count} * unit);
}

}  // namespace

CodecExpected<CodecHeader> tiff_header(std::span<const std::uint8_t> data, const DecodeContext& context) {
    MemoryFile file{data, 0, {}};
    TiffHandle tiff = open_tiff(file, context.memory_cap);
    if (!tiff) return std::unexpected(tiff_failure(file, "not a readable TIFF file"));
    return layout_of(tiff.get()).header;
}

CodecExpected<CodecResult> decode_tiff(std::span<const std::uint8_t> data, const DecodeContext& context) {
    MemoryFile file{data, 0, {}};
    TiffHandle tiff = open_tiff(file, context.memory_cap);
    if (!tiff) return std::unexpected(tiff_failure(file, "not a readable TIFF file"));
    const Layout layout = layout_of(tiff.get());
    BASE_TRY(check_header(layout.header, context));

    CodecResult result;
    result.image.colour_type = layout.header.colour_type;
    result.image.width = layout.header.width;
    result.image.height = layout.header.height;
    const auto type = layout.header.colour_type;
    if (!layout.direct) {
        BASE_TRY_INTO(samples, read_through_rgba(tiff.get(), layout, file));
        result.image.samples = std::move(*samples);
    } else if (type == CodecColourType::Rgb32F || type == CodecColourType::Rgba32F) {
        BASE_TRY_INTO(samples, read_direct<float>(tiff.get(), layout, file));
        result.image.samples = std::move(*samples);
    } else if (type == CodecColourType::L16 || type == CodecColourType::La16 ||
               type == CodecColourType::Rgb16 || type == CodecColourType::Rgba16) {
        BASE_TRY_INTO(samples, read_direct<std::uint16_t>(tiff.get(), layout, file));
        result.image.samples = std::move(*samples);
    } else {
        BASE_TRY_INTO(samples, read_direct<std::uint8_t>(tiff.get(), layout, file));
        result.image.samples = std::move(*samples);
    }

    result.metadata.icc_profile = tag_bytes(tiff.get(), TIFFTAG_ICCPROFILE, 1);
    result.metadata.xmp = tag_bytes(tiff.get(), TIFFTAG_XMLPACKET, 1);
    result.metadata.iptc = tag_bytes(tiff.get(), TIFFTAG_RICHTIFFIPTC, 4);
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ORIENTATION, &orientation);
    result.own_orientation = orientation;
    return result;
}

}  // namespace image_import::codecs
