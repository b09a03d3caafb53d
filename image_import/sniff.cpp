#include "image_import/sniff.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace image_import {
namespace {

bool starts_with(std::span<const std::uint8_t> data, std::size_t offset, std::string_view text) {
    return data.size() >= offset + text.size() &&
           std::memcmp(data.data() + offset, text.data(), text.size()) == 0;
}

bool is_heif_brand(std::span<const std::uint8_t> data, std::size_t offset) {
    static constexpr std::array<std::string_view, 8> brands = {"mif1", "msf1", "heic", "hevc",
                                                               "heim", "heis", "heix", "hevx"};
    return std::ranges::any_of(brands,
                               [&](std::string_view brand) { return starts_with(data, offset, brand); });
}

}  // namespace

bool heif_brand(std::span<const std::uint8_t> data) {
    if (data.size() < 12) return false;
    const std::uint64_t box_size = (std::uint64_t{data[0]} << 24) | (std::uint64_t{data[1]} << 16) |
                                   (std::uint64_t{data[2]} << 8) | data[3];
    const std::uint64_t limit = std::max<std::uint64_t>(std::min<std::uint64_t>(box_size, data.size()), 12);
    if (is_heif_brand(data, 8)) return true;
    for (std::uint64_t offset = 16; offset + 4 <= limit; offset += 4) {
        if (is_heif_brand(data, offset)) return true;
    }
    return false;
}

SniffedFormat sniff_format(std::span<const std::uint8_t> data) {
    if (data.size() < 2) return SniffedFormat::Unknown;
    if (starts_with(data, 0, "\x89PNG\r\n\x1a\n")) return SniffedFormat::Png;
    if (starts_with(data, 0, "\xff\xd8\xff")) return SniffedFormat::Jpeg;
    if (starts_with(data, 0, std::string_view("II*\0", 4)) ||
        starts_with(data, 0, std::string_view("MM\0*", 4)) ||
        starts_with(data, 0, std::string_view("II+\0", 4)) ||
        starts_with(data, 0, std::string_view("MM\0+", 4)))
        return SniffedFormat::Tiff;
    if (data.size() >= 12 && starts_with(data, 0, "RIFF") && starts_with(data, 8, "WEBP"))
        return SniffedFormat::WebP;
    if (starts_with(data, 0, "GIF87a") || starts_with(data, 0, "GIF89a")) return SniffedFormat::Gif;
    if (data.size() >= 15 && starts_with(data, 0, "BM")) return SniffedFormat::Bmp;
    if (starts_with(data, 0, "\x76\x2f\x31\x01")) return SniffedFormat::OpenExr;
    if (starts_with(data, 0, "#?RADIANCE")) return SniffedFormat::RadianceHdr;
    if (starts_with(data, 0, "#?RGBE")) return SniffedFormat::RadianceHdr;
    if (starts_with(data, 0, "8BPS")) return SniffedFormat::Psd;
    if (data.size() >= 8 && starts_with(data, 4, "ftyp"))
        return heif_brand(data) ? SniffedFormat::Heif : SniffedFormat::Unknown;
    return SniffedFormat::Unknown;
}

}  // namespace image_import
