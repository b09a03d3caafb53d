#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>

#include "base/try.hpp"
#include "image_import/codecs/codec.hpp"
#include "image_import/growing_rows.hpp"

namespace image_import::codecs {
namespace {

struct PngReader {
    std::span<const std::uint8_t> data;
    std::size_t position = 0;
    std::string error;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop end_info = nullptr;

    explicit PngReader(std::span<const std::uint8_t> bytes) : data(bytes) {}
    ~PngReader() {
        if (png) png_destroy_read_struct(&png, &info, &end_info);
    }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
};

void on_error(png_structp png, png_const_charp message) {
    auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
    reader->error = message;
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void on_read(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    if (reader->data.size() - reader->position < length) png_error(png, "the PNG data ends early");
    std::memcpy(out, reader->data.data() + reader->position, length);
    reader->position += length;
}

bool open(PngReader& reader, const DecodeContext& context) {
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, on_error, on_warning);
    if (!reader.png) return false;
    reader.info = png_create_info_struct(reader.png);
    reader.end_info = png_create_info_struct(reader.png);
    if (!reader.info || !reader.end_info) return false;
    png_set_read_fn(reader.png, &reader, on_read);
    // Sides are checked by the caller's own limits, so the codec's are opened up to them.
    png_set_user_limits(reader.png, 0x7fffffff, 0x7fffffff);
    const std::uint64_t chunk_cap =
        std::min<std::uint64_t>(context.limits.max_metadata_bytes + 1048576, context.memory_cap);
    png_set_chunk_malloc_max(reader.png, static_cast<png_alloc_size_t>(chunk_cap));
    png_set_benign_errors(reader.png, 1);
    return true;
}

// Everything between setjmp and a longjmp lives in `reader`, so no C++ object is skipped.
bool read_header(PngReader& reader, CodecHeader& header, int& passes) {
    if (setjmp(png_jmpbuf(reader.png))) return false;
    png_read_info(reader.png, reader.info);
    png_set_expand(reader.png);
    if (png_get_bit_depth(reader.png, reader.info) == 16) png_set_swap(reader.png);
    passes = png_set_interlace_handling(reader.png);
    png_read_update_info(reader.png, reader.info);
    header.width = png_get_image_width(reader.png, reader.info);
    header.height = png_get_image_height(reader.png, reader.info);
    const int depth = png_get_bit_depth(reader.png, reader.info);
    switch (png_get_color_type(reader.png, reader.info)) {
        case PNG_COLOR_TYPE_GRAY:
            header.colour_type = depth == 16 ? CodecColourType::L16 : CodecColourType::L8;
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            header.colour_type = depth == 16 ? CodecColourType::La16 : CodecColourType::La8;
            break;
        case PNG_COLOR_TYPE_RGB:
            header.colour_type = depth == 16 ? CodecColourType::Rgb16 : CodecColourType::Rgb8;
            break;
        default:
            header.colour_type = depth == 16 ? CodecColourType::Rgba16 : CodecColourType::Rgba8;
            break;
    }
    return true;
}

// Reads every row of every pass without keeping it: proves the data is all there before an
// interlaced picture, which touches the last row early, gets its whole buffer.
bool read_all_rows_discarding(PngReader& reader, std::uint32_t height, int passes) {
    if (setjmp(png_jmpbuf(reader.png))) return false;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::uint32_t y = 0; y < height; ++y) png_read_row(reader.png, nullptr, nullptr);
    }
    return true;
}

template <typename T>
bool read_rows(PngReader& reader, GrowingRows<T>& rows, std::uint32_t height, int passes,
               bool& out_of_memory) {
    if (setjmp(png_jmpbuf(reader.png))) return false;
    if (passes > 1 && !rows.complete()) {
        out_of_memory = true;
        return false;
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (std::uint32_t y = 0; y < height; ++y) {
            T* row = rows.row(y);
            if (!row) {
                out_of_memory = true;
                return false;
            }
            png_read_row(reader.png, reinterpret_cast<png_bytep>(row), nullptr);
        }
    }
    return true;
}

bool read_end(PngReader& reader) {
    if (setjmp(png_jmpbuf(reader.png))) return false;
    png_read_end(reader.png, reader.end_info);
    return true;
}

void collect_metadata(PngReader& reader, PictureMetadata& metadata) {
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profile_length = 0;
    if (png_get_iCCP(reader.png, reader.info, &name, &compression, &profile, &profile_length) && profile)
        metadata.icc_profile = Bytes(profile, profile + profile_length);
    for (png_infop info : {reader.info, reader.end_info}) {
        png_bytep exif = nullptr;
        png_uint_32 exif_length = 0;
        if (!metadata.exif && png_get_eXIf_1(reader.png, info, &exif_length, &exif) && exif)
            metadata.exif = Bytes(exif, exif + exif_length);
        png_textp texts = nullptr;
        int count = 0;
        png_get_text(reader.png, info, &texts, &count);
        for (int i = 0; i < count && !metadata.xmp; ++i) {
            if (std::strcmp(texts[i].key, "XML:com.adobe.xmp") != 0) continue;
            const std::size_t length = texts[i].itxt_length ? texts[i].itxt_length : texts[i].text_length;
            metadata.xmp = Bytes(texts[i].text, texts[i].text + length);
        }
    }
}

CodecFailure reader_failure(const PngReader& reader) {
    return codec_failure(CodecError::Kind::Decoding,
                         reader.error.empty() ? "damaged PNG data" : reader.error);
}

}  // namespace

CodecExpected<CodecHeader> png_header(std::span<const std::uint8_t> data, const DecodeContext& context) {
    PngReader reader(data);
    CodecHeader header;
    int passes = 1;
    if (!open(reader, context)) return std::unexpected(memory_failure());
    if (!read_header(reader, header, passes)) return std::unexpected(reader_failure(reader));
    return header;
}

CodecExpected<CodecResult> decode_png(std::span<const std::uint8_t> data, const DecodeContext& context) {
    PngReader reader(data);
    CodecHeader header;
    int passes = 1;
    if (!open(reader, context)) return std::unexpected(memory_failure());
    if (!read_header(reader, header, passes)) return std::unexpected(reader_failure(reader));
    BASE_TRY(check_header(header, context));

    if (passes > 1) {
        PngReader probe(data);
        CodecHeader again;
        int probe_passes = 1;
        if (!open(probe, context) || !read_header(probe, again, probe_passes) ||
            !read_all_rows_discarding(probe, header.height, probe_passes))
            return std::unexpected(reader_failure(probe));
    }

    const std::size_t channels = png_get_channels(reader.png, reader.info);
    const bool wide = png_get_bit_depth(reader.png, reader.info) == 16;
    CodecResult result;
    result.image.colour_type = header.colour_type;
    result.image.width = header.width;
    result.image.height = header.height;
    bool out_of_memory = false;
    const std::size_t row_samples = std::size_t{header.width} * channels;
    if (wide) {
        GrowingRows<std::uint16_t> rows(row_samples, header.height);
        if (!read_rows(reader, rows, header.height, passes, out_of_memory))
            return std::unexpected(out_of_memory ? memory_failure() : reader_failure(reader));
        result.image.samples = rows.take();
    } else {
        GrowingRows<std::uint8_t> rows(row_samples, header.height);
        if (!read_rows(reader, rows, header.height, passes, out_of_memory))
            return std::unexpected(out_of_memory ? memory_failure() : reader_failure(reader));
        result.image.samples = rows.take();
    }
    read_end(reader);  // chunks after the pixels are optional: a damaged tail keeps the picture
    collect_metadata(reader, result.metadata);
    return result;
}

}  // namespace image_import::codecs
