#include "image_import/psd_merged.hpp"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "base/allocation.hpp"
#include "base/try.hpp"
#include "image_import/limits.hpp"

namespace image_import {

// An inflating stream over the channel data, fed in pieces of 32 KiB.
struct ZlibRows {
    static constexpr std::size_t piece = 32 * 1024;

    explicit ZlibRows(std::span<const std::uint8_t> data) : input(data) {
        stream.zalloc = Z_NULL;
        stream.zfree = Z_NULL;
        stream.opaque = Z_NULL;
        ok = inflateInit2(&stream, 15) == Z_OK;
    }
    ~ZlibRows() {
        if (ok) inflateEnd(&stream);
    }
    ZlibRows(const ZlibRows&) = delete;
    ZlibRows& operator=(const ZlibRows&) = delete;

    // Fills `out` exactly; false on any damage or an early end of the stream.
    bool read(std::span<std::uint8_t> out) {
        if (!ok) return false;
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        while (stream.avail_out > 0) {
            if (ended) return false;
            if (stream.avail_in == 0) {
                const std::size_t take = std::min(piece, input.size() - fed);
                stream.next_in = const_cast<Bytef*>(input.data() + fed);
                stream.avail_in = static_cast<uInt>(take);
                fed += take;
            }
            const bool no_more_input = stream.avail_in == 0;
            const int result = inflate(&stream, Z_NO_FLUSH);
            if (result == Z_STREAM_END) {
                ended = true;
            } else if (result == Z_BUF_ERROR && no_more_input) {
                return false;
            } else if (result != Z_OK) {
                return false;
            }
        }
        return true;
    }

    std::span<const std::uint8_t> input;
    std::size_t fed = 0;
    z_stream stream{};
    bool ok = false;
    bool ended = false;
};

PsdRowReader::PsdRowReader() = default;
PsdRowReader::PsdRowReader(PsdRowReader&&) noexcept = default;
PsdRowReader& PsdRowReader::operator=(PsdRowReader&&) noexcept = default;
PsdRowReader::~PsdRowReader() = default;

namespace {

PictureError fail(const char* text) {
    return PictureError::message(text);
}

std::uint64_t big_endian(std::span<const std::uint8_t> bytes) {
    std::uint64_t value = 0;
    for (std::uint8_t byte : bytes) value = (value << 8) | byte;
    return value;
}

std::expected<void, PictureError> unpack_bits(std::span<const std::uint8_t> in, std::span<std::uint8_t> row) {
    std::size_t at = 0;
    std::size_t out = 0;
    while (out < row.size()) {
        if (at >= in.size()) return std::unexpected(fail("short RLE row"));
        const auto header = static_cast<std::int8_t>(in[at++]);
        if (header >= 0) {
            const std::size_t count = static_cast<std::size_t>(header) + 1;
            if (in.size() - at < count) return std::unexpected(fail("short RLE literal"));
            if (row.size() - out < count) return std::unexpected(fail("RLE row too long"));
            std::memcpy(row.data() + out, in.data() + at, count);
            at += count;
            out += count;
        } else if (header != -128) {
            const std::size_t count = static_cast<std::size_t>(1 - header);
            if (at >= in.size()) return std::unexpected(fail("short RLE run"));
            if (row.size() - out < count) return std::unexpected(fail("RLE row too long"));
            std::memset(row.data() + out, in[at++], count);
            out += count;
        }
    }
    return {};
}

void undo_prediction(std::span<std::uint8_t> row, unsigned bytes_per_sample, std::uint64_t width,
                     std::vector<std::uint8_t>& planes) {
    if (bytes_per_sample == 2) {
        for (std::size_t i = 2; i + 1 < row.size(); i += 2) {
            const auto previous = static_cast<std::uint16_t>((row[i - 2] << 8) | row[i - 1]);
            const auto value = static_cast<std::uint16_t>(((row[i] << 8) | row[i + 1]) + previous);
            row[i] = static_cast<std::uint8_t>(value >> 8);
            row[i + 1] = static_cast<std::uint8_t>(value & 0xff);
        }
        return;
    }
    for (std::size_t i = 1; i < row.size(); ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - 1]);
    if (bytes_per_sample == 4) {
        planes.assign(row.begin(), row.end());
        for (std::uint64_t i = 0; i < width; ++i) {
            for (unsigned plane = 0; plane < 4; ++plane) row[i * 4 + plane] = planes[plane * width + i];
        }
    }
}

template <typename T>
void scatter_row(std::vector<T>& samples, std::span<const std::uint8_t> row, std::uint64_t y,
                 std::uint64_t width, unsigned channels, unsigned channel) {
    std::uint64_t at = y * width * channels + channel;
    for (std::uint64_t x = 0; x < width; ++x, at += channels) {
        if constexpr (std::is_same_v<T, std::uint8_t>) {
            samples[at] = row[x];
        } else if constexpr (std::is_same_v<T, std::uint16_t>) {
            samples[at] = static_cast<std::uint16_t>((row[x * 2] << 8) | row[x * 2 + 1]);
        } else {
            const auto bits = static_cast<std::uint32_t>(big_endian(row.subspan(x * 4, 4)));
            samples[at] = (bits & 0x7f800000u) == 0x7f800000u ? 0.0f : std::bit_cast<float>(bits);
        }
    }
}

struct ModeInfo {
    ColourModel model;
    unsigned required;
};

ModeInfo mode_info(std::uint16_t colour_mode) {
    switch (colour_mode) {
        case 1:
        case 8:
            return {ColourModel::Gray, 1};
        case 4:
            return {ColourModel::Cmyk, 4};
        case 9:
            return {ColourModel::Lab, 3};
        default:
            return {ColourModel::Rgb, 3};
    }
}

SampleBuffer zeroed_samples(unsigned bytes_per_sample, std::size_t count) {
    switch (bytes_per_sample) {
        case 1:
            return std::vector<std::uint8_t>(count);
        case 2:
            return std::vector<std::uint16_t>(count);
        default:
            return std::vector<float>(count);
    }
}

}  // namespace

PsdRowReader zip_row_reader(std::span<const std::uint8_t> data, bool prediction,
                            std::uint64_t samples_per_row, std::uint64_t rows, unsigned bytes_per_sample) {
    PsdRowReader reader;
    reader.method = PsdRowReader::Method::Zip;
    reader.prediction = prediction;
    reader.samples_per_row = samples_per_row;
    reader.rows = rows;
    reader.bytes_per_sample = bytes_per_sample;
    reader.data = data;
    reader.zlib = std::make_unique<ZlibRows>(data);
    return reader;
}

std::expected<void, PictureError> decode_psd_channel(PsdRowReader& reader, std::span<std::uint8_t> row) {
    if (reader.next_row >= reader.rows) return std::unexpected(fail("read past the last row"));
    const std::uint64_t row_bytes = reader.row_bytes();
    if (row.size() < row_bytes) return std::unexpected(fail("row buffer too small"));
    row = row.first(row_bytes);
    switch (reader.method) {
        case PsdRowReader::Method::Raw:
            if (reader.data.size() < reader.position || reader.data.size() - reader.position < row_bytes)
                return std::unexpected(fail("short raw channel"));
            std::memcpy(row.data(), reader.data.data() + reader.position, row_bytes);
            reader.position += row_bytes;
            break;
        case PsdRowReader::Method::Rle: {
            const std::uint64_t size = big_endian(
                reader.count_table.subspan(reader.next_row * reader.count_width, reader.count_width));
            if (reader.position > reader.data.size() || reader.data.size() - reader.position < size)
                return std::unexpected(fail("short RLE data"));
            if (auto unpacked = unpack_bits(reader.data.subspan(reader.position, size), row); !unpacked)
                return unpacked;
            reader.position += size;
            break;
        }
        case PsdRowReader::Method::Zip:
            if (!reader.zlib || !reader.zlib->read(row))
                return std::unexpected(fail("broken zip channel data"));
            if (reader.prediction)
                undo_prediction(row, reader.bytes_per_sample, reader.samples_per_row, reader.planes);
            break;
    }
    ++reader.next_row;
    return {};
}

std::expected<PicturePixels, PictureError> decode_psd_merged(const PsdHeader& header,
                                                             std::span<const std::uint8_t> data,
                                                             std::uint64_t layer_count,
                                                             bool merged_transparency,
                                                             const DecodeLimits& limits) {
    const ModeInfo mode = mode_info(header.colour_mode);
    if (header.channels < mode.required)
        return std::unexpected(fail("the merged image lacks colour channels"));
    const unsigned extra =
        header.channels > mode.required && (merged_transparency || layer_count == 0) ? 1 : 0;
    const unsigned used = mode.required + extra;
    const unsigned bytes_per_sample = header.depth == 8 ? 1 : header.depth == 16 ? 2 : 4;
    const std::uint64_t width = header.width;
    const std::uint64_t height = header.height;

    std::uint64_t count = 0;
    if (__builtin_mul_overflow(width * height, std::uint64_t{used}, &count))
        return std::unexpected(fail("image dimensions overflow"));
    if (saturating_mul(count, bytes_per_sample) > memory_cap(limits))
        return std::unexpected(memory_limit_error());

    if (data.size() < 2) return std::unexpected(fail("the merged image is missing"));
    const std::uint16_t method = static_cast<std::uint16_t>((data[0] << 8) | data[1]);
    if (method > 3) return std::unexpected(fail("unknown channel compression"));
    std::uint64_t channel_bytes = 0;
    if (__builtin_mul_overflow(width * header.channels, height * bytes_per_sample, &channel_bytes))
        return std::unexpected(fail("channel too large"));

    // Raw and PackBits data hold at least one byte for every 64 samples bytes, so a header claiming
    // more than that is refused before the buffer exists. A zlib stream is first read through
    // once, so the buffer is reserved only when its rows are all there.
    const std::uint64_t buffer_bytes = count * bytes_per_sample;
    if (method <= 1 && buffer_bytes / 64 > data.size()) return std::unexpected(fail("short merged image"));
    std::vector<std::uint8_t> row;
    if (!base::allocated([&] { row.resize(width * bytes_per_sample); }))
        return std::unexpected(memory_limit_error());
    if (method >= 2) {
        PsdRowReader probe = zip_row_reader(data.subspan(2), false, width, used * height, bytes_per_sample);
        for (std::uint64_t y = 0; y < used * height; ++y) {
            BASE_TRY(decode_psd_channel(probe, row));
        }
    }
    SampleBuffer samples;
    if (!base::allocated([&] { samples = zeroed_samples(bytes_per_sample, count); }))
        return std::unexpected(memory_limit_error());

    const std::uint64_t row_bytes = width * bytes_per_sample;
    const auto body = data.subspan(2);
    const unsigned count_width = header.is_psb ? 4 : 2;
    const std::uint64_t table_bytes = std::uint64_t{header.channels} * height * count_width;
    PsdRowReader zip;
    if (method >= 2) zip = zip_row_reader(body, method == 3, width, used * height, bytes_per_sample);
    std::uint64_t rle_start = table_bytes;

    for (unsigned c = 0; c < used; ++c) {
        PsdRowReader direct;
        PsdRowReader* reader = &zip;
        if (method == 0) {
            const std::uint64_t start = 2 + c * height * row_bytes;
            if (data.size() < start) return std::unexpected(fail("short merged image"));
            direct.method = PsdRowReader::Method::Raw;
            direct.data = data;
            direct.position = start;
        } else if (method == 1) {
            if (body.size() < table_bytes) return std::unexpected(fail("short RLE table"));
            if (rle_start > body.size()) return std::unexpected(fail("short merged image"));
            direct.method = PsdRowReader::Method::Rle;
            direct.count_width = count_width;
            direct.count_table = body.subspan(c * height * count_width, height * count_width);
            direct.data = body;
            direct.position = rle_start;
            for (std::uint64_t y = 0; y < height; ++y)
                rle_start += big_endian(direct.count_table.subspan(y * count_width, count_width));
        }
        if (method <= 1) {
            direct.samples_per_row = width;
            direct.rows = height;
            direct.bytes_per_sample = bytes_per_sample;
            reader = &direct;
        }
        for (std::uint64_t y = 0; y < height; ++y) {
            BASE_TRY(decode_psd_channel(*reader, row));
            std::visit(
                [&](auto& buffer) {
                    if constexpr (!std::is_same_v<std::decay_t<decltype(buffer)>, std::vector<F16>>)
                        scatter_row(buffer, row, y, width, used, c);
                },
                samples);
        }
    }
    return PicturePixels{std::move(samples), header.width, header.height, static_cast<std::uint8_t>(extra),
                         mode.model};
}

}  // namespace image_import
