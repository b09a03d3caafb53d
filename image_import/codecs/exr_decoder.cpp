#include <ImfHeader.h>
#include <ImfIO.h>
#include <ImfRgbaFile.h>

#include <Iex.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

#include "base/try.hpp"
#include "image_import/codecs/codec.hpp"
#include "image_import/growing_rows.hpp"

namespace image_import::codecs {
namespace {

class MemoryStream : public Imf::IStream {
  public:
    explicit MemoryStream(std::span<const std::uint8_t> data) : Imf::IStream("memory"), data_(data) {}

    bool isMemoryMapped() const override { return true; }

    char* readMemoryMapped(int n) override {
        if (n < 0 ||
            static_cast<std::uint64_t>(n) > data_.size() - std::min<std::uint64_t>(position_, data_.size()))
            throw Iex::InputExc("the OpenEXR data ends early");
        char* at = reinterpret_cast<char*>(const_cast<std::uint8_t*>(data_.data())) + position_;
        position_ += static_cast<std::uint64_t>(n);
        return at;
    }

    bool read(char out[], int n) override {
        std::memcpy(out, readMemoryMapped(n), static_cast<std::size_t>(n));
        return position_ < data_.size();
    }

    std::uint64_t tellg() override { return position_; }
    void seekg(std::uint64_t position) override { position_ = position; }

  private:
    std::span<const std::uint8_t> data_;
    std::uint64_t position_ = 0;
};

CodecFailure exr_failure(const std::exception& error) {
    return codec_failure(CodecError::Kind::Decoding, error.what());
}

CodecHeader header_of(const Imf::RgbaInputFile& file) {
    const Imath::Box2i window = file.dataWindow();
    const std::int64_t width = std::int64_t{window.max.x} - window.min.x + 1;
    const std::int64_t height = std::int64_t{window.max.y} - window.min.y + 1;
    const bool alpha = (file.channels() & Imf::WRITE_A) != 0;
    return {static_cast<std::uint32_t>(std::clamp<std::int64_t>(width, 0, UINT32_MAX)),
            static_cast<std::uint32_t>(std::clamp<std::int64_t>(height, 0, UINT32_MAX)),
            alpha ? CodecColourType::Rgba32F : CodecColourType::Rgb32F};
}

// Every attribute of the headers lies within the data: the library reserves an attribute's
// declared size before it reads it.
bool attributes_fit(std::span<const std::uint8_t> data) {
    const bool multipart = data[5] & 0x10;
    std::size_t at = 8;
    auto skip_name = [&]() {
        const std::size_t start = at;
        while (at < data.size() && data[at] != 0 && at - start < 256) ++at;
        if (at >= data.size() || data[at] != 0) return false;
        ++at;
        return true;
    };
    while (at < data.size()) {
        if (data[at] == 0) {
            ++at;
            if (!multipart || (at < data.size() && data[at] == 0)) return true;
            continue;
        }
        if (!skip_name() || !skip_name() || data.size() - at < 4) return false;
        const std::int32_t size = static_cast<std::int32_t>(
            data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) | (std::uint32_t{data[at + 3]} << 24));
        at += 4;
        if (size < 0 || static_cast<std::size_t>(size) > data.size() - at) return false;
        at += static_cast<std::size_t>(size);
    }
    return false;
}

// The data window read from the header alone, checked before the library opens the file,
// since opening reserves its line tables and buffers from that window.
std::expected<void, CodecFailure> check_declared_window(std::span<const std::uint8_t> data,
                                                        const DecodeContext& context) {
    if (data.size() < 8 || !attributes_fit(data))
        return std::unexpected(codec_failure(CodecError::Kind::Decoding, "the OpenEXR data ends early"));
    MemoryStream stream(data);
    stream.seekg(8);
    int version = data[4] | (data[5] << 8) | (data[6] << 16) | (data[7] << 24);
    Imf::Header header;
    header.readFrom(stream, version);
    const Imath::Box2i window = header.dataWindow();
    const std::int64_t width = std::int64_t{window.max.x} - window.min.x + 1;
    const std::int64_t height = std::int64_t{window.max.y} - window.min.y + 1;
    if (width <= 0 || height <= 0)
        return std::unexpected(CodecFailure{PictureError::message("the image has no pixels")});
    const CodecHeader declared{static_cast<std::uint32_t>(std::min<std::int64_t>(width, UINT32_MAX)),
                               static_cast<std::uint32_t>(std::min<std::int64_t>(height, UINT32_MAX)),
                               CodecColourType::Rgba32F};
    return check_header(declared, context);
}

}  // namespace

CodecExpected<CodecHeader> exr_header(std::span<const std::uint8_t> data, const DecodeContext& context) {
    try {
        BASE_TRY(check_declared_window(data, context));
        MemoryStream stream(data);
        Imf::RgbaInputFile file(stream, 1);
        return header_of(file);
    } catch (const std::exception& error) {
        return std::unexpected(exr_failure(error));
    }
}

CodecExpected<CodecResult> decode_exr(std::span<const std::uint8_t> data, const DecodeContext& context) {
    try {
        BASE_TRY(check_declared_window(data, context));
        MemoryStream stream(data);
        Imf::RgbaInputFile file(stream, 1);
        const CodecHeader header = header_of(file);
        BASE_TRY(check_header(header, context));
        const Imath::Box2i window = file.dataWindow();
        const unsigned channels = header.colour_type == CodecColourType::Rgba32F ? 4 : 3;
        const std::uint32_t band = 16;
        std::vector<Imf::Rgba> halves(std::size_t{header.width} * band);
        GrowingRows<float> rows(std::size_t{header.width} * channels, header.height);
        for (std::uint32_t y0 = 0; y0 < header.height; y0 += band) {
            const std::uint32_t count = std::min(band, header.height - y0);
            const std::int64_t first = std::int64_t{window.min.y} + y0;
            // The frame buffer is addressed in data-window coordinates.
            Imf::Rgba* origin =
                halves.data() - window.min.x - first * static_cast<std::int64_t>(header.width);
            file.setFrameBuffer(origin, 1, header.width);
            file.readPixels(static_cast<int>(first), static_cast<int>(first + count - 1));
            for (std::uint32_t r = 0; r < count; ++r) {
                float* out = rows.row(y0 + r);
                if (!out) return std::unexpected(memory_failure());
                const Imf::Rgba* in = halves.data() + std::size_t{r} * header.width;
                for (std::uint32_t x = 0; x < header.width; ++x, out += channels) {
                    out[0] = in[x].r;
                    out[1] = in[x].g;
                    out[2] = in[x].b;
                    if (channels == 4) out[3] = in[x].a;
                }
            }
        }
        CodecResult result;
        result.image = {header.colour_type, header.width, header.height, rows.take()};
        return result;
    } catch (const std::exception& error) {
        // OpenEXR reports by throwing; memory running out is told apart from a damaged file.
        if (dynamic_cast<const std::bad_alloc*>(&error)) return std::unexpected(memory_failure());
        return std::unexpected(exr_failure(error));
    }
}

}  // namespace image_import::codecs
