#include "archive/decoders.hpp"

#include <libdeflate.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "base/try.hpp"

namespace archive {
namespace {

Error data_error(std::string_view name, std::string detail) {
    return Error::data_error(std::string(name), std::move(detail));
}

// Streams zlib's raw inflate over the input's pieces. When the output fills up, one spare byte tells a
// stream that ends exactly at the bound from one that goes on.
std::expected<Decoded, Error> inflate_streaming(PackedInput& input, std::span<std::byte> out,
                                                std::string_view name) {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return std::unexpected(data_error(name, "inflate cannot start"));
    struct End {
        z_stream* z;
        ~End() { inflateEnd(z); }
    } end{&z};

    std::byte spare{};
    std::size_t produced = 0;
    bool probing = out.empty();  // zlib refuses a null output pointer
    std::span<const std::byte> piece;
    for (;;) {
        if (z.avail_in == 0) {
            BASE_TRY_INTO(next, input.next());
            piece = *next;
            if (piece.empty()) return std::unexpected(data_error(name, "deflate data ends early"));
            z.next_in = reinterpret_cast<Bytef*>(const_cast<std::byte*>(piece.data()));
            z.avail_in = static_cast<uInt>(piece.size());
        }
        if (!probing) {
            // zlib counts in 32 bits; feed the output in slices.
            const std::size_t slice = std::min<std::size_t>(out.size() - produced, 1u << 30);
            z.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
            z.avail_out = static_cast<uInt>(slice);
            const int rc = inflate(&z, Z_NO_FLUSH);
            produced += slice - z.avail_out;
            if (rc == Z_STREAM_END) return Decoded{produced, true};
            if (rc != Z_OK && rc != Z_BUF_ERROR)
                return std::unexpected(data_error(name, "invalid deflate data"));
            if (produced == out.size()) probing = true;
        } else {
            z.next_out = reinterpret_cast<Bytef*>(&spare);
            z.avail_out = 1;
            const int rc = inflate(&z, Z_NO_FLUSH);
            if (z.avail_out == 0) return Decoded{produced, false};
            if (rc == Z_STREAM_END) return Decoded{produced, true};
            if (rc != Z_OK && rc != Z_BUF_ERROR)
                return std::unexpected(data_error(name, "invalid deflate data"));
        }
    }
}

std::expected<Decoded, Error> unzstd_streaming(ZSTD_DCtx* d, PackedInput& input, std::span<std::byte> out,
                                               std::string_view name) {
    std::byte spare{};
    ZSTD_outBuffer o{out.data(), out.size(), 0};
    ZSTD_inBuffer in{nullptr, 0, 0};
    std::size_t last = 1;  // nonzero while a frame is open
    bool started = false;
    for (;;) {
        if (in.pos == in.size) {
            BASE_TRY_INTO(piece, input.next());
            if (piece->empty()) {
                if (last == 0 && started) return Decoded{o.pos, true};
                return std::unexpected(data_error(name, "zstandard data ends early"));
            }
            in = {piece->data(), piece->size(), 0};
        }
        if (o.pos == o.size) {
            // Output is full: one spare byte tells whether anything more would come.
            ZSTD_outBuffer probe{&spare, 1, 0};
            last = ZSTD_decompressStream(d, &probe, &in);
            if (ZSTD_isError(last)) return std::unexpected(data_error(name, "invalid zstandard data"));
            if (probe.pos > 0) return Decoded{o.pos, false};
            started = true;
            continue;
        }
        last = ZSTD_decompressStream(d, &o, &in);
        if (ZSTD_isError(last)) {
            return std::unexpected(
                data_error(name, std::string("invalid zstandard data: ") + ZSTD_getErrorName(last)));
        }
        started = true;
    }
}

}  // namespace

std::expected<Decoded, Error> copy_stored(PackedInput& input, std::span<std::byte> out, std::string_view) {
    std::size_t produced = 0;
    for (;;) {
        BASE_TRY_INTO(piece, input.next());
        if (piece->empty()) return Decoded{produced, true};
        const std::size_t room = out.size() - produced;
        const std::size_t take = std::min(room, piece->size());
        if (take > 0) std::memcpy(out.data() + produced, piece->data(), take);
        produced += take;
        if (take < piece->size()) return Decoded{produced, false};
    }
}

std::expected<Decoded, Error> inflate_into(PackedInput& input, std::span<std::byte> out,
                                           std::string_view name) {
    if (input.has_contiguous()) {
        BASE_TRY_INTO(all, input.contiguous());
        std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> d(
            libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
        if (!d) return std::unexpected(data_error(name, "out of memory"));
        std::size_t in_used = 0, produced = 0;
        const auto rc = libdeflate_deflate_decompress_ex(d.get(), all->data(), all->size(), out.data(),
                                                         out.size(), &in_used, &produced);
        if (rc == LIBDEFLATE_SUCCESS) return Decoded{produced, true};
        // The data goes past the bound, or is bad: the fast decoder keeps nothing it produced and tells
        // neither how far it got nor why it stopped, so stream it again.
        PackedInput again = PackedInput::over(*all);
        return inflate_streaming(again, out, name);
    }
    return inflate_streaming(input, out, name);
}

std::expected<Decoded, Error> unzstd_into(PackedInput& input, std::span<std::byte> out,
                                          std::string_view name) {
    std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> d(ZSTD_createDCtx(), &ZSTD_freeDCtx);
    if (!d) return std::unexpected(data_error(name, "out of memory"));
    if (input.has_contiguous()) {
        BASE_TRY_INTO(all, input.contiguous());
        // One pass straight into the buffer when the frame says it fits; anything else (no size in the
        // frame, too large, damaged) takes the streaming path, which knows how to stop at the bound.
        const unsigned long long content = ZSTD_getFrameContentSize(all->data(), all->size());
        if (content != ZSTD_CONTENTSIZE_UNKNOWN && content != ZSTD_CONTENTSIZE_ERROR &&
            content <= out.size()) {
            const std::size_t got =
                ZSTD_decompressDCtx(d.get(), out.data(), out.size(), all->data(), all->size());
            if (!ZSTD_isError(got)) return Decoded{got, true};
            ZSTD_DCtx_reset(d.get(), ZSTD_reset_session_only);
        }
        PackedInput again = PackedInput::over(*all);
        return unzstd_streaming(d.get(), again, out, name);
    }
    return unzstd_streaming(d.get(), input, out, name);
}

}  // namespace archive
