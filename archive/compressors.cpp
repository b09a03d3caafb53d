#include "archive/compressors.hpp"

#include <libdeflate.h>
#include <zopfli/zopfli.h>
#include <zstd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace archive {

Compressors::Compressors() = default;

Compressors::~Compressors() {
    for (auto* d : deflaters_) {
        if (d != nullptr) libdeflate_free_compressor(d);
    }
    if (zstd_ != nullptr) ZSTD_freeCCtx(zstd_);
}

std::byte* Compressors::reserve(std::size_t size) {
    if (size > capacity_) {
        buffer_ = std::make_unique_for_overwrite<std::byte[]>(size);
        capacity_ = size;
    }
    return buffer_.get();
}

std::expected<std::span<const std::byte>, Error> Compressors::pack(Compression compression, int level,
                                                                   std::span<const std::byte> data,
                                                                   std::string_view name) {
    switch (compression) {
        case Compression::Stored:
            return data;
        case Compression::Deflate:
            return deflate(level, data, name);
        case Compression::Zstd:
            return zstd(level, data, name);
        case Compression::Zopfli:
            return zopfli(level, data, name);
    }
    return data;
}

std::expected<std::span<const std::byte>, Error> Compressors::deflate(int level,
                                                                      std::span<const std::byte> data,
                                                                      std::string_view name) {
    level = std::clamp(level, 1, 12);
    auto*& d = deflaters_[static_cast<std::size_t>(level)];
    if (d == nullptr) d = libdeflate_alloc_compressor(level);
    if (d == nullptr) return std::unexpected(Error::compression_failed(std::string(name), "out of memory"));
    const std::size_t bound = libdeflate_deflate_compress_bound(d, data.size());
    std::byte* out = reserve(bound);
    const std::size_t size = libdeflate_deflate_compress(d, data.data(), data.size(), out, bound);
    if (size == 0) return std::unexpected(Error::compression_failed(std::string(name), "deflate failed"));
    return std::span<const std::byte>(out, size);
}

std::expected<std::span<const std::byte>, Error> Compressors::zstd(int level, std::span<const std::byte> data,
                                                                   std::string_view name) {
    if (zstd_ == nullptr) zstd_ = ZSTD_createCCtx();
    if (zstd_ == nullptr)
        return std::unexpected(Error::compression_failed(std::string(name), "out of memory"));
    // Setting the level again would make the context rebuild its tables for every entry.
    if (level != zstd_level_) {
        ZSTD_CCtx_setParameter(zstd_, ZSTD_c_compressionLevel, level);
        zstd_level_ = level;
    }
    const std::size_t bound = ZSTD_compressBound(data.size());
    std::byte* out = reserve(bound);
    const std::size_t size = ZSTD_compress2(zstd_, out, bound, data.data(), data.size());
    if (ZSTD_isError(size)) {
        return std::unexpected(Error::compression_failed(std::string(name), ZSTD_getErrorName(size)));
    }
    return std::span<const std::byte>(out, size);
}

std::expected<std::span<const std::byte>, Error> Compressors::zopfli(int iterations,
                                                                     std::span<const std::byte> data,
                                                                     std::string_view name) {
    ZopfliOptions options;
    ZopfliInitOptions(&options);
    options.numiterations = std::max(1, iterations);
    unsigned char* out = nullptr;
    std::size_t size = 0;
    ZopfliCompress(&options, ZOPFLI_FORMAT_DEFLATE, reinterpret_cast<const unsigned char*>(data.data()),
                   data.size(), &out, &size);
    zopfli_out_ = std::unique_ptr<unsigned char, void (*)(void*)>(out, &std::free);
    if (out == nullptr) {
        // Empty input still needs one final empty block.
        if (data.empty()) {
            static constexpr std::byte empty_block[] = {std::byte{0x03}, std::byte{0x00}};
            return std::span<const std::byte>(empty_block);
        }
        return std::unexpected(Error::compression_failed(std::string(name), "zopfli failed"));
    }
    return std::span<const std::byte>(reinterpret_cast<const std::byte*>(out), size);
}

}  // namespace archive
