#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "base/allocation.hpp"
#include "base/try.hpp"
#include "image_import/codecs/codec.hpp"
#include "image_import/growing_rows.hpp"

namespace image_import::codecs {
namespace {

struct MemoryInput {
    std::span<const std::uint8_t> data;
    std::size_t position = 0;
};

int on_read(GifFileType* gif, GifByteType* out, int length) {
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(length), input->data.size() - input->position);
    std::memcpy(out, input->data.data() + input->position, count);
    input->position += count;
    return static_cast<int>(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

CodecFailure gif_failure(int error) {
    const char* text = GifErrorString(error);
    if (error == D_GIF_ERR_NOT_ENOUGH_MEM)
        return codec_failure(CodecError::Kind::Limits, text ? text : "GIF memory");
    return codec_failure(CodecError::Kind::Decoding, text ? text : "damaged GIF data");
}

CodecExpected<GifHandle> open_gif(MemoryInput& input) {
    int error = 0;
    GifFileType* gif = DGifOpen(&input, on_read, &error);
    if (!gif) return std::unexpected(gif_failure(error));
    return GifHandle(gif);
}

CodecHeader header_of(const GifFileType* gif) {
    return {static_cast<std::uint32_t>(std::max(gif->SWidth, 0)),
            static_cast<std::uint32_t>(std::max(gif->SHeight, 0)), CodecColourType::Rgba8};
}

// The stored row of the `index`-th line that arrives.
std::uint32_t stored_row(std::uint32_t index, std::uint32_t height, bool interlaced) {
    if (!interlaced) return index;
    static constexpr std::uint32_t starts[] = {0, 4, 2, 1};
    static constexpr std::uint32_t steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        const std::uint32_t in_pass =
            height > starts[pass] ? (height - starts[pass] + steps[pass] - 1) / steps[pass] : 0;
        if (index < in_pass) return starts[pass] + index * steps[pass];
        index -= in_pass;
    }
    return 0;
}

}  // namespace

CodecExpected<CodecHeader> gif_header(std::span<const std::uint8_t> data, const DecodeContext&) {
    MemoryInput input{data};
    BASE_TRY_INTO(gif, open_gif(input));
    return header_of(gif->get());
}

// The first frame, placed on the logical screen.
CodecExpected<CodecResult> decode_gif(std::span<const std::uint8_t> data, const DecodeContext& context) {
    MemoryInput input{data};
    BASE_TRY_INTO(opened, open_gif(input));
    GifFileType* gif = opened->get();
    const CodecHeader header = header_of(gif);
    BASE_TRY(check_header(header, context));

    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) return std::unexpected(gif_failure(gif->Error));
        if (record == TERMINATE_RECORD_TYPE)
            return std::unexpected(codec_failure(CodecError::Kind::Decoding, "the GIF file holds no image"));
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                return std::unexpected(gif_failure(gif->Error));
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                GraphicsControlBlock control;
                if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                    transparent = control.TransparentColor;
            }
            while (block) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    return std::unexpected(gif_failure(gif->Error));
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR) return std::unexpected(gif_failure(gif->Error));
        break;
    }
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!colours)
        return std::unexpected(
            codec_failure(CodecError::Kind::Decoding, "the GIF image has no colour table"));
    if (frame.Width <= 0 || frame.Height <= 0)
        return std::unexpected(codec_failure(CodecError::Kind::Decoding, "the GIF image has no pixels"));
    const auto frame_width = static_cast<std::uint32_t>(frame.Width);
    const auto frame_height = static_cast<std::uint32_t>(frame.Height);
    if (frame_width > context.limits.max_width || frame_height > context.limits.max_height)
        return std::unexpected(CodecFailure{PictureError::message("one side is longer than allowed")});

    // Lines are kept in the order they arrive, so the buffer grows with the data whatever the interlacing.
    GrowingRows<GifPixelType> lines(frame_width, frame_height);
    for (std::uint32_t i = 0; i < frame_height; ++i) {
        GifPixelType* line = lines.row(i);
        if (!line) return std::unexpected(memory_failure());
        if (DGifGetLine(gif, line, frame.Width) == GIF_ERROR) return std::unexpected(gif_failure(gif->Error));
    }
    const std::vector<GifPixelType> indices = lines.take();

    std::vector<std::uint8_t> canvas;
    if (!base::allocated([&] { canvas.resize(std::size_t{header.width} * header.height * 4); }))
        return std::unexpected(memory_failure());
    for (std::uint32_t i = 0; i < frame_height; ++i) {
        const std::int64_t y = std::int64_t{frame.Top} + stored_row(i, frame_height, frame.Interlace);
        if (y < 0 || y >= header.height) continue;
        for (std::uint32_t x = 0; x < frame_width; ++x) {
            const std::int64_t cx = std::int64_t{frame.Left} + x;
            if (cx < 0 || cx >= header.width) continue;
            const int index = indices[std::size_t{i} * frame_width + x];
            if (index == transparent || index >= colours->ColorCount) continue;
            std::uint8_t* out = canvas.data() + (static_cast<std::size_t>(y) * header.width + cx) * 4;
            out[0] = colours->Colors[index].Red;
            out[1] = colours->Colors[index].Green;
            out[2] = colours->Colors[index].Blue;
            out[3] = 255;
        }
    }
    CodecResult result;
    result.image = {CodecColourType::Rgba8, header.width, header.height, std::move(canvas)};
    return result;
}

}  // namespace image_import::codecs
