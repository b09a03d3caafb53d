#include "image_import/exif_orientation.hpp"

#include <algorithm>
#include <cstring>

namespace image_import {
namespace {

constexpr std::uint16_t orientation_tag = 274;
constexpr std::uint16_t type_byte = 1;
constexpr std::uint16_t type_short = 3;
constexpr std::uint16_t type_long = 4;
constexpr std::uint16_t type_undefined = 7;
constexpr std::size_t max_ifd_entries = 1024;

std::span<const std::uint8_t> tiff_part(std::span<const std::uint8_t> exif) {
    if (exif.size() >= 6 && std::memcmp(exif.data(), "Exif\0\0", 6) == 0) return exif.subspan(6);
    return exif;
}

std::uint16_t u16_at(std::span<const std::uint8_t> data, std::uint64_t at, bool little) {
    return little ? static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8))
                  : static_cast<std::uint16_t>((data[at] << 8) | data[at + 1]);
}

std::uint32_t u32_at(std::span<const std::uint8_t> data, std::uint64_t at, bool little) {
    const std::uint32_t a = u16_at(data, at, little);
    const std::uint32_t b = u16_at(data, at + 2, little);
    return little ? (b << 16) | a : (a << 16) | b;
}

void write_u16(std::uint8_t* at, std::uint16_t value, bool little) {
    at[little ? 0 : 1] = static_cast<std::uint8_t>(value & 0xff);
    at[little ? 1 : 0] = static_cast<std::uint8_t>(value >> 8);
}

std::uint64_t bytes_per_value(std::uint16_t kind) {
    switch (kind) {
        case 1:
        case 2:
        case 6:
        case 7:
            return 1;
        case 3:
        case 8:
            return 2;
        case 4:
        case 9:
        case 11:
            return 4;
        case 5:
        case 10:
        case 12:
            return 8;
        default:
            return 0;
    }
}

std::optional<int> orientation_value(std::span<const std::uint8_t> tiff, const IfdEntry& entry, bool little) {
    const std::uint64_t size = bytes_per_value(entry.kind);
    if (size == 0 || entry.value_offset + size > tiff.size()) return std::nullopt;
    switch (entry.kind) {
        case type_byte:
        case type_undefined:
            return tiff[entry.value_offset];
        case type_short:
            return u16_at(tiff, entry.value_offset, little);
        case type_long:
            return static_cast<int>(u32_at(tiff, entry.value_offset, little) & 0xffff);
        default:
            return std::nullopt;
    }
}

struct Placement {
    std::uint32_t width;
    std::uint32_t height;
};

template <typename T>
std::vector<T> turned(const std::vector<T>& source, std::uint32_t w, std::uint32_t h, unsigned channels,
                      int orientation, std::uint32_t new_width) {
    std::vector<T> out(source.size());
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint64_t dx = x;
            std::uint64_t dy = y;
            switch (orientation) {
                case 2:
                    dx = w - 1 - x;
                    break;
                case 3:
                    dx = w - 1 - x, dy = h - 1 - y;
                    break;
                case 4:
                    dy = h - 1 - y;
                    break;
                case 5:
                    dx = y, dy = x;
                    break;
                case 6:
                    dx = h - 1 - y, dy = x;
                    break;
                case 7:
                    dx = h - 1 - y, dy = w - 1 - x;
                    break;
                case 8:
                    dx = y, dy = w - 1 - x;
                    break;
                default:
                    break;
            }
            const std::uint64_t from = (std::uint64_t{y} * w + x) * channels;
            const std::uint64_t to = (dy * new_width + dx) * channels;
            std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(from), channels,
                        out.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    return out;
}

}  // namespace

std::expected<TiffHeader, std::string> read_tiff_header(std::span<const std::uint8_t> tiff) {
    if (tiff.size() < 2 || (tiff[0] != 'I' && tiff[0] != 'M') || tiff[1] != tiff[0] || tiff.size() < 4)
        return std::unexpected("not an EXIF block");
    const bool little = tiff[0] == 'I';
    if (u16_at(tiff, 2, little) != 42) return std::unexpected("not an EXIF block");
    if (tiff.size() < 8) return std::unexpected("short EXIF block");
    return TiffHeader{little, u32_at(tiff, 4, little)};
}

std::vector<IfdEntry> read_ifd(std::span<const std::uint8_t> tiff, bool little, std::uint64_t offset) {
    std::vector<IfdEntry> entries;
    if (offset > tiff.size() || tiff.size() - offset < 2) return entries;
    const std::size_t count = std::min<std::size_t>(u16_at(tiff, offset, little), max_ifd_entries);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t at = offset + 2 + i * 12;
        if (at + 8 > tiff.size()) break;
        IfdEntry entry;
        entry.tag = u16_at(tiff, at, little);
        entry.kind = u16_at(tiff, at + 2, little);
        entry.count = u32_at(tiff, at + 4, little);
        const std::uint64_t size = bytes_per_value(entry.kind) * entry.count;
        if (size == 0) continue;
        if (size <= 4) {
            entry.value_offset = at + 8;
        } else {
            if (at + 12 > tiff.size()) continue;
            entry.value_offset = u32_at(tiff, at + 8, little);
        }
        if (entry.value_offset + size > tiff.size()) continue;
        entries.push_back(entry);
    }
    return entries;
}

PicturePixels apply_orientation(PicturePixels pixels, int orientation) {
    if (orientation < 2 || orientation > 8) return pixels;
    const bool swaps = orientation >= 5;
    const std::uint32_t new_width = swaps ? pixels.height : pixels.width;
    const unsigned channels = pixels.channels();
    pixels.samples = std::visit(
        [&](const auto& buffer) -> SampleBuffer {
            return turned(buffer, pixels.width, pixels.height, channels, orientation, new_width);
        },
        pixels.samples);
    if (swaps) std::swap(pixels.width, pixels.height);
    return pixels;
}

Bytes reset_exif_orientation(std::span<const std::uint8_t> exif) {
    Bytes copy(exif.begin(), exif.end());
    const std::size_t start = exif.size() - tiff_part(exif).size();
    std::span<const std::uint8_t> tiff(copy.data() + start, copy.size() - start);
    auto header = read_tiff_header(tiff);
    if (!header) return copy;
    const bool little = header->little_endian;
    for (const IfdEntry& entry : read_ifd(tiff, little, header->ifd0_offset)) {
        if (entry.tag != orientation_tag) continue;
        std::uint8_t* at = copy.data() + start + entry.value_offset;
        // Every form the orientation is read in is rewritten, so no reader turns the picture twice.
        switch (entry.kind) {
            case type_byte:
            case type_undefined:
                *at = 1;
                break;
            case type_short:
                write_u16(at, 1, little);
                break;
            case type_long:
                write_u16(at, little ? 1 : 0, little);
                write_u16(at + 2, little ? 0 : 1, little);
                break;
            default:
                break;
        }
    }
    return copy;
}

std::optional<int> exif_orientation(std::span<const std::uint8_t> exif) {
    const auto tiff = tiff_part(exif);
    auto header = read_tiff_header(tiff);
    if (!header) return std::nullopt;
    std::optional<int> orientation;
    for (const IfdEntry& entry : read_ifd(tiff, header->little_endian, header->ifd0_offset)) {
        if (entry.tag == orientation_tag) orientation = orientation_value(tiff, entry, header->little_endian);
    }
    return orientation;
}

DecodedPicture read_exif(PictureMetadata metadata, PicturePixels pixels, SniffedFormat format) {
    if (metadata.exif) {
        const std::optional<int> orientation = exif_orientation(*metadata.exif);
        if (orientation && *orientation >= 1 && *orientation <= 8) {
            pixels = apply_orientation(std::move(pixels), *orientation);
            if (*orientation != 1) metadata.exif = reset_exif_orientation(*metadata.exif);
        }
    }
    DecodedPicture picture;
    picture.icc_profile = std::move(metadata.icc_profile);
    picture.exif = std::move(metadata.exif);
    picture.xmp = std::move(metadata.xmp);
    picture.iptc = std::move(metadata.iptc);
    picture.pixels = std::move(pixels);
    picture.format = format;
    return picture;
}

}  // namespace image_import
