#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <vector>

#include "image_import/picture.hpp"

namespace image_import {

struct PsdHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t channels = 0;
    std::uint16_t depth = 0;
    std::uint16_t colour_mode = 0;
    bool is_psb = false;
};

struct ZlibRows;

// Yields one row of one channel at a time from raw, PackBits or zlib data.
struct PsdRowReader {
    enum class Method { Raw, Rle, Zip };

    PsdRowReader();
    PsdRowReader(PsdRowReader&&) noexcept;
    PsdRowReader& operator=(PsdRowReader&&) noexcept;
    ~PsdRowReader();

    Method method = Method::Raw;
    bool prediction = false;
    unsigned count_width = 2;
    std::uint64_t samples_per_row = 0;
    std::uint64_t rows = 0;
    unsigned bytes_per_sample = 1;
    std::uint64_t next_row = 0;
    std::span<const std::uint8_t> data;
    std::uint64_t position = 0;
    std::span<const std::uint8_t> count_table;  // RLE: this channel's entries
    std::unique_ptr<ZlibRows> zlib;
    // 32-bit ZIP with prediction: the row's byte planes, one buffer for every row.
    std::vector<std::uint8_t> planes;

    std::uint64_t row_bytes() const { return samples_per_row * bytes_per_sample; }
};

// Starts a zlib reader over `data` (everything after the method word).
PsdRowReader zip_row_reader(std::span<const std::uint8_t> data, bool prediction,
                            std::uint64_t samples_per_row, std::uint64_t rows, unsigned bytes_per_sample);

// Decodes the next row into the first row-bytes of `row` and advances the reader.
std::expected<void, PictureError> decode_psd_channel(PsdRowReader& reader, std::span<std::uint8_t> row);

// The merged image of the file's image data section, interleaved.
std::expected<PicturePixels, PictureError> decode_psd_merged(const PsdHeader& header,
                                                             std::span<const std::uint8_t> image_data,
                                                             std::uint64_t layer_count,
                                                             bool merged_transparency,
                                                             const DecodeLimits& limits);

}  // namespace image_import
