#pragma once

#include "archive/error.hpp"
#include "archive/zip_writer.hpp"

#include <array>
#include <cstddef>
#include <expected>
#include <memory>
#include <span>
#include <string_view>

struct libdeflate_compressor;
struct ZSTD_CCtx_s;

namespace archive {

// The writer's compressors, kept between entries so that their tables are set up once.
class Compressors {
  public:
    Compressors();
    ~Compressors();
    Compressors(const Compressors&) = delete;
    Compressors& operator=(const Compressors&) = delete;

    // Packs `data`; the result stays valid until the next call.
    std::expected<std::span<const std::byte>, Error> pack(Compression compression, int level,
                                                          std::span<const std::byte> data,
                                                          std::string_view name);

  private:
    std::expected<std::span<const std::byte>, Error> deflate(int level, std::span<const std::byte> data,
                                                             std::string_view name);
    std::expected<std::span<const std::byte>, Error> zstd(int level, std::span<const std::byte> data,
                                                          std::string_view name);
    std::expected<std::span<const std::byte>, Error> zopfli(int iterations, std::span<const std::byte> data,
                                                            std::string_view name);
    std::byte* reserve(std::size_t size);

    std::array<libdeflate_compressor*, 13> deflaters_{};
    ZSTD_CCtx_s* zstd_ = nullptr;
    int zstd_level_ = -1000;  // none set yet
    std::unique_ptr<std::byte[]> buffer_;
    std::size_t capacity_ = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> zopfli_out_{nullptr, nullptr};
};

}  // namespace archive
