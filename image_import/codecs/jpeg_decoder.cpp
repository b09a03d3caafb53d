#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
// jerror.h after jpeglib.h, which it extends.
#include <jerror.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "base/try.hpp"
#include "image_import/codecs/codec.hpp"
#include "image_import/growing_rows.hpp"

namespace image_import::codecs {
namespace {

struct JpegReader {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf jump{};
    std::string message;
    bool created = false;
    std::vector<std::uint8_t> cmyk_row;
    JSAMPROW target = nullptr;  // kept here: the setjmp frame holds no addressable locals

    JpegReader() = default;
    ~JpegReader() {
        if (created) jpeg_destroy_decompress(&info);
    }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;
};

void on_error(j_common_ptr common) {
    auto* reader = reinterpret_cast<JpegReader*>(common->client_data);
    char text[JMSG_LENGTH_MAX] = {};
    common->err->format_message(common, text);
    reader->message = text;
    std::longjmp(reader->jump, 1);
}

void on_message(j_common_ptr, int) {}

constexpr int app1 = JPEG_APP0 + 1;
constexpr std::uint64_t max_progressive_pixels_per_byte = 512;
constexpr int app13 = JPEG_APP0 + 13;

bool has_prefix(const jpeg_saved_marker_ptr marker, const char* prefix, std::size_t length) {
    return marker->data_length >= length && std::memcmp(marker->data, prefix, length) == 0;
}

// Everything between setjmp and a longjmp lives in `reader`, so no C++ object is skipped.
bool read_header(JpegReader& reader, std::span<const std::uint8_t> data, std::uint64_t memory_cap) {
    reader.info.err = jpeg_std_error(&reader.errors);
    reader.errors.error_exit = on_error;
    reader.errors.emit_message = on_message;
    reader.info.client_data = &reader;
    if (setjmp(reader.jump)) return false;
    jpeg_create_decompress(&reader.info);
    reader.created = true;
    reader.info.mem->max_memory_to_use =
        static_cast<long>(std::min<std::uint64_t>(memory_cap, 0x7fffffffffffffff));
    jpeg_mem_src(&reader.info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_save_markers(&reader.info, app1, 0xffff);
    jpeg_save_markers(&reader.info, JPEG_APP0 + 2, 0xffff);
    jpeg_save_markers(&reader.info, app13, 0xffff);
    jpeg_read_header(&reader.info, TRUE);
    const J_COLOR_SPACE source = reader.info.jpeg_color_space;
    if (source == JCS_GRAYSCALE) {
        reader.info.out_color_space = JCS_GRAYSCALE;
    } else if (source == JCS_CMYK || source == JCS_YCCK) {
        reader.info.out_color_space = JCS_CMYK;
    } else {
        reader.info.out_color_space = JCS_RGB;
    }
    return true;
}

CodecHeader header_of(const JpegReader& reader) {
    return {reader.info.image_width, reader.info.image_height,
            reader.info.out_color_space == JCS_GRAYSCALE ? CodecColourType::L8 : CodecColourType::Rgb8};
}

// CMYK files carry inverted samples; this is the plain conversion on them.
void cmyk_to_rgb(const std::uint8_t* cmyk, std::uint8_t* rgb, std::size_t width) {
    for (std::size_t x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const unsigned k = cmyk[3];
        for (int c = 0; c < 3; ++c) rgb[c] = static_cast<std::uint8_t>((cmyk[c] * k + 127) / 255);
    }
}

bool read_pixels(JpegReader& reader, GrowingRows<std::uint8_t>& rows, bool& out_of_memory) {
    if (setjmp(reader.jump)) return false;
    jpeg_start_decompress(&reader.info);
    const bool cmyk = reader.info.out_color_space == JCS_CMYK;
    if (cmyk) reader.cmyk_row.resize(std::size_t{reader.info.output_width} * 4);
    while (reader.info.output_scanline < reader.info.output_height) {
        std::uint8_t* row = rows.row(reader.info.output_scanline);
        if (!row) {
            out_of_memory = true;
            return false;
        }
        reader.target = cmyk ? reader.cmyk_row.data() : row;
        jpeg_read_scanlines(&reader.info, &reader.target, 1);
        if (cmyk) cmyk_to_rgb(reader.cmyk_row.data(), row, reader.info.output_width);
    }
    jpeg_finish_decompress(&reader.info);
    return true;
}

// Reads the saved markers and the profile; must run between the header and the pixels. A
// failure leaves the blocks absent.
bool collect_metadata(JpegReader& reader, PictureMetadata& metadata) {
    if (setjmp(reader.jump)) return false;
    static constexpr char exif_prefix[] = "Exif\0\0";
    static constexpr char xmp_prefix[] = "http://ns.adobe.com/xap/1.0/";
    static constexpr char photoshop_prefix[] = "Photoshop 3.0";
    for (jpeg_saved_marker_ptr marker = reader.info.marker_list; marker; marker = marker->next) {
        const std::uint8_t* begin = marker->data;
        const std::uint8_t* end = marker->data + marker->data_length;
        if (marker->marker == app1 && !metadata.exif && has_prefix(marker, exif_prefix, 6)) {
            metadata.exif = Bytes(begin + 6, end);
        } else if (marker->marker == app1 && !metadata.xmp &&
                   has_prefix(marker, xmp_prefix, sizeof xmp_prefix)) {
            metadata.xmp = Bytes(begin + sizeof xmp_prefix, end);
        } else if (marker->marker == app13 && !metadata.iptc &&
                   has_prefix(marker, photoshop_prefix, sizeof photoshop_prefix)) {
            metadata.iptc = Bytes(begin + sizeof photoshop_prefix, end);
        }
    }
    JOCTET* profile = nullptr;
    unsigned int length = 0;
    if (jpeg_read_icc_profile(&reader.info, &profile, &length) && profile) {
        metadata.icc_profile = Bytes(profile, profile + length);
        std::free(profile);
    }
    return true;
}

CodecFailure reader_failure(const JpegReader& reader) {
    // The memory manager's refusal is the codec's own limit.
    if (reader.errors.msg_code == JERR_OUT_OF_MEMORY)
        return codec_failure(CodecError::Kind::Limits, reader.message);
    return codec_failure(CodecError::Kind::Decoding,
                         reader.message.empty() ? "damaged JPEG data" : reader.message);
}

}  // namespace

CodecExpected<CodecHeader> jpeg_header(std::span<const std::uint8_t> data, const DecodeContext& context) {
    JpegReader reader;
    if (!read_header(reader, data, context.memory_cap)) return std::unexpected(reader_failure(reader));
    return header_of(reader);
}

CodecExpected<CodecResult> decode_jpeg(std::span<const std::uint8_t> data, const DecodeContext& context) {
    JpegReader reader;
    if (!read_header(reader, data, context.memory_cap)) return std::unexpected(reader_failure(reader));
    const CodecHeader header = header_of(reader);
    BASE_TRY(check_header(header, context));
    // A progressive file is decoded into whole-picture coefficient buffers, reserved up front; its
    // data holds at least one bit for each 8 × 8 block, so a header claiming more is refused.
    if (reader.info.progressive_mode &&
        std::uint64_t{header.width} * header.height > max_progressive_pixels_per_byte * data.size())
        return std::unexpected(
            codec_failure(CodecError::Kind::Decoding, "the JPEG data is too short for its picture size"));
    CodecResult result;
    collect_metadata(reader, result.metadata);
    const unsigned channels = header.colour_type == CodecColourType::L8 ? 1 : 3;
    GrowingRows<std::uint8_t> rows(std::size_t{header.width} * channels, header.height);
    bool out_of_memory = false;
    if (!read_pixels(reader, rows, out_of_memory))
        return std::unexpected(out_of_memory ? memory_failure() : reader_failure(reader));
    result.image = {header.colour_type, header.width, header.height, rows.take()};
    return result;
}

}  // namespace image_import::codecs
