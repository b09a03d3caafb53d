#include <stb_image.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/try.hpp"
#include "image_import/codecs/codec.hpp"

namespace image_import::codecs {
namespace {

// BMP, TGA and PNM store at most 64 pixels in a byte (TGA's longest run), so a header that
// claims more than that is refused before the loader reserves the whole picture.
constexpr std::uint64_t max_pixels_per_byte = 64;

struct StbFree {
    void operator()(void* pixels) const { stbi_image_free(pixels); }
};

CodecFailure stb_failure() {
    const char* reason = stbi_failure_reason();
    return codec_failure(CodecError::Kind::Decoding, reason ? reason : "damaged picture data");
}

CodecColourType colour_type_of(int components, bool wide) {
    switch (components) {
        case 1:
            return wide ? CodecColourType::L16 : CodecColourType::L8;
        case 2:
            return wide ? CodecColourType::La16 : CodecColourType::La8;
        case 3:
            return wide ? CodecColourType::Rgb16 : CodecColourType::Rgb8;
        default:
            return wide ? CodecColourType::Rgba16 : CodecColourType::Rgba8;
    }
}

int length_of(std::span<const std::uint8_t> data) {
    return static_cast<int>(std::min<std::size_t>(data.size(), INT32_MAX));
}

}  // namespace

CodecExpected<CodecHeader> stb_header(std::span<const std::uint8_t> data, const DecodeContext&) {
    int width = 0, height = 0, components = 0;
    const int length = length_of(data);
    if (!stbi_info_from_memory(data.data(), length, &width, &height, &components))
        return std::unexpected(stb_failure());
    const bool wide = stbi_is_16_bit_from_memory(data.data(), length);
    return CodecHeader{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                       colour_type_of(components, wide)};
}

CodecExpected<CodecResult> decode_stb(std::span<const std::uint8_t> data, const DecodeContext& context) {
    BASE_TRY_INTO(header, stb_header(data, context));
    BASE_TRY(check_header(*header, context));
    if (std::uint64_t{header->width} * header->height > max_pixels_per_byte * data.size())
        return std::unexpected(
            codec_failure(CodecError::Kind::Decoding, "the data is too short for its picture size"));

    const int length = length_of(data);
    int width = 0, height = 0, components = 0;
    const auto type = header->colour_type;
    CodecResult result;
    const bool wide = type == CodecColourType::L16 || type == CodecColourType::La16 ||
                      type == CodecColourType::Rgb16 || type == CodecColourType::Rgba16;
    if (wide) {
        std::unique_ptr<std::uint16_t, StbFree> pixels(
            stbi_load_16_from_memory(data.data(), length, &width, &height, &components, 0));
        if (!pixels) return std::unexpected(stb_failure());
        const std::size_t count = std::size_t(width) * height * components;
        result.image.samples = std::vector<std::uint16_t>(pixels.get(), pixels.get() + count);
    } else {
        std::unique_ptr<std::uint8_t, StbFree> pixels(
            stbi_load_from_memory(data.data(), length, &width, &height, &components, 0));
        if (!pixels) return std::unexpected(stb_failure());
        const std::size_t count = std::size_t(width) * height * components;
        result.image.samples = std::vector<std::uint8_t>(pixels.get(), pixels.get() + count);
    }
    if (static_cast<std::uint32_t>(width) != header->width ||
        static_cast<std::uint32_t>(height) != header->height || colour_type_of(components, wide) != type)
        return std::unexpected(
            codec_failure(CodecError::Kind::Parameter, "the decoded picture differs from its header"));
    result.image.colour_type = type;
    result.image.width = header->width;
    result.image.height = header->height;
    return result;
}

}  // namespace image_import::codecs
