// Radiance RGBE pictures, read here rather than by the stb loader, whose run-length reader
// never ends on a zero count in damaged data.
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "base/try.hpp"
#include "image_import/codecs/codec.hpp"
#include "image_import/growing_rows.hpp"

namespace image_import::codecs {
namespace {

constexpr std::size_t max_header_bytes = 1 << 16;

CodecFailure hdr_failure(const char* text) {
    return codec_failure(CodecError::Kind::Decoding, text);
}

struct HdrLayout {
    CodecHeader header;
    std::size_t pixels_at = 0;
};

CodecExpected<HdrLayout> read_layout(std::span<const std::uint8_t> data) {
    std::size_t at = 0;
    auto next_line = [&](std::string& line) {
        line.clear();
        while (at < data.size() && data[at] != '\n') {
            if (line.size() >= max_header_bytes) return false;
            line += static_cast<char>(data[at++]);
        }
        if (at >= data.size()) return false;
        ++at;
        return true;
    };
    std::string line;
    if (!next_line(line) || (line.rfind("#?RADIANCE", 0) != 0 && line.rfind("#?RGBE", 0) != 0))
        return std::unexpected(hdr_failure("not a Radiance picture"));
    bool rgbe = true;
    for (;;) {
        if (at > max_header_bytes || !next_line(line))
            return std::unexpected(hdr_failure("the Radiance header ends early"));
        if (line.empty()) break;
        if (line.rfind("FORMAT=", 0) == 0) rgbe = line == "FORMAT=32-bit_rle_rgbe";
    }
    if (!rgbe)
        return std::unexpected(codec_failure(CodecError::Kind::Unsupported, "unsupported Radiance format"));
    if (!next_line(line)) return std::unexpected(hdr_failure("the Radiance header ends early"));
    unsigned long height = 0, width = 0;
    char y_sign = 0, x_sign = 0, y_axis = 0, x_axis = 0;
    if (std::sscanf(line.c_str(), "%c%c %lu %c%c %lu", &y_sign, &y_axis, &height, &x_sign, &x_axis, &width) !=
            6 ||
        y_axis != 'Y' || x_axis != 'X')
        return std::unexpected(hdr_failure("bad Radiance resolution line"));
    if (y_sign != '-' || x_sign != '+')
        return std::unexpected(
            codec_failure(CodecError::Kind::Unsupported, "unsupported Radiance pixel order"));
    if (width > UINT32_MAX || height > UINT32_MAX)
        return std::unexpected(CodecFailure{PictureError::message("one side is longer than allowed")});
    return HdrLayout{
        {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), CodecColourType::Rgb32F}, at};
}

void to_float(const std::uint8_t* rgbe, float* out) {
    if (rgbe[3] == 0) {
        out[0] = out[1] = out[2] = 0.0f;
        return;
    }
    const float scale = std::ldexp(1.0f, rgbe[3] - (128 + 8));
    for (int c = 0; c < 3; ++c) out[c] = rgbe[c] * scale;
}

// One scanline of RGBE quads, run-length encoded by component or stored flat.
bool read_scanline(std::span<const std::uint8_t> data, std::size_t& at, std::uint32_t width,
                   std::uint8_t* quads) {
    const bool encoded = width >= 8 && width < 0x8000 && data.size() - at >= 4 && data[at] == 2 &&
                         data[at + 1] == 2 && ((data[at + 2] << 8) | data[at + 3]) == static_cast<int>(width);
    if (!encoded) {
        if (data.size() - at < std::size_t{width} * 4) return false;
        std::memcpy(quads, data.data() + at, std::size_t{width} * 4);
        at += std::size_t{width} * 4;
        return true;
    }
    at += 4;
    for (int component = 0; component < 4; ++component) {
        std::uint32_t x = 0;
        while (x < width) {
            if (at >= data.size()) return false;
            unsigned count = data[at++];
            if (count > 128) {
                count -= 128;
                if (at >= data.size() || count > width - x) return false;
                const std::uint8_t value = data[at++];
                for (unsigned i = 0; i < count; ++i) quads[(x++) * 4 + component] = value;
            } else {
                if (count == 0 || count > width - x || data.size() - at < count) return false;
                for (unsigned i = 0; i < count; ++i) quads[(x++) * 4 + component] = data[at++];
            }
        }
    }
    return true;
}

}  // namespace

CodecExpected<CodecHeader> hdr_header(std::span<const std::uint8_t> data, const DecodeContext&) {
    BASE_TRY_INTO(layout, read_layout(data));
    return layout->header;
}

CodecExpected<CodecResult> decode_hdr(std::span<const std::uint8_t> data, const DecodeContext& context) {
    BASE_TRY_INTO(layout, read_layout(data));
    const CodecHeader header = layout->header;
    BASE_TRY(check_header(header, context));
    std::vector<std::uint8_t> quads(std::size_t{header.width} * 4);
    GrowingRows<float> rows(std::size_t{header.width} * 3, header.height);
    std::size_t at = layout->pixels_at;
    for (std::uint32_t y = 0; y < header.height; ++y) {
        if (!read_scanline(data, at, header.width, quads.data()))
            return std::unexpected(hdr_failure("damaged or short Radiance pixel data"));
        float* row = rows.row(y);
        if (!row) return std::unexpected(memory_failure());
        for (std::uint32_t x = 0; x < header.width; ++x)
            to_float(quads.data() + std::size_t{x} * 4, row + std::size_t{x} * 3);
    }
    CodecResult result;
    result.image = {CodecColourType::Rgb32F, header.width, header.height, rows.take()};
    return result;
}

}  // namespace image_import::codecs
