#include "text_engine/cmap_coverage.hpp"

#include <algorithm>
#include <array>

#include "text_engine/font_collection.hpp"

namespace text_engine {
namespace {

// Unicode of Mac OS Roman bytes 0x80..0xFF.
constexpr std::array<std::uint16_t, 128> kMacRomanHigh{
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

bool maps_in_subtable(Bytes sub, std::uint16_t format, std::uint32_t ch) {
    switch (format) {
        case 0:
            return ch <= 0xFF;
        case 4: {
            auto seg_x2 = read_u16(sub, 6);
            if (!seg_x2 || *seg_x2 < 2) return false;
            std::size_t segs = *seg_x2 / 2;
            std::size_t ends_at = 14;
            std::size_t starts_at = ends_at + segs * 2 + 2;
            std::size_t deltas_at = starts_at + segs * 2;
            std::size_t ranges_at = deltas_at + segs * 2;
            if (ch > 0xFFFF) return false;
            // Binary search for the first segment whose end is at or above the character.
            std::size_t lo = 0, hi = segs;
            while (lo < hi) {
                std::size_t mid = (lo + hi) / 2;
                auto end = read_u16(sub, ends_at + mid * 2);
                if (!end) return false;
                if (*end < ch)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            if (lo >= segs) return false;
            auto start = read_u16(sub, starts_at + lo * 2);
            auto range_offset = read_u16(sub, ranges_at + lo * 2);
            if (!start || !range_offset || ch < *start) return false;
            if (*range_offset == 0) return true;
            std::size_t at = ranges_at + lo * 2 + *range_offset + (ch - *start) * 2;
            auto glyph = read_u16(sub, at);
            return glyph && *glyph != 0;
        }
        case 6: {
            auto first = read_u16(sub, 6);
            auto count = read_u16(sub, 8);
            if (!first || !count || sub.size() < 10 + 2 * static_cast<std::size_t>(*count)) return false;
            return ch >= *first && ch < static_cast<std::uint32_t>(*first) + *count;
        }
        case 10: {
            auto first = read_u32(sub, 12);
            auto count = read_u32(sub, 16);
            if (!first || !count || sub.size() < 20 + 2 * static_cast<std::size_t>(*count)) return false;
            return ch >= *first &&
                   static_cast<std::uint64_t>(ch) < static_cast<std::uint64_t>(*first) + *count;
        }
        case 12:
        case 13: {
            auto groups = read_u32(sub, 12);
            if (!groups) return false;
            std::size_t lo = 0, hi = std::min<std::size_t>(*groups, (sub.size() - 16) / 12);
            while (lo < hi) {
                std::size_t mid = (lo + hi) / 2;
                auto start = read_u32(sub, 16 + mid * 12);
                auto end = read_u32(sub, 20 + mid * 12);
                if (!start || !end) return false;
                if (ch < *start)
                    hi = mid;
                else if (ch > *end)
                    lo = mid + 1;
                else
                    return true;
            }
            return false;
        }
        default:
            return false;
    }
}

std::size_t minimum_length(std::uint16_t format) {
    switch (format) {
        case 0:
            return 262;
        case 2:
            return 518;
        case 4:
            return 16;
        case 6:
            return 10;
        case 8:
            return 8208;
        case 10:
            return 20;
        case 12:
        case 13:
            return 16;
        case 14:
            return 10;
        default:
            return 0;
    }
}

}  // namespace

std::uint8_t mac_roman_byte(std::uint32_t ch) {
    for (std::size_t i = 0; i < kMacRomanHigh.size(); ++i) {
        if (kMacRomanHigh[i] == ch) return static_cast<std::uint8_t>(0x80 + i);
    }
    return 0;
}

bool font_maps_char(Bytes data, const CmapSelection& cmap, std::uint32_t ch) {
    if (!cmap.present) return false;
    Bytes sub = tail_bytes(data, cmap.offset);
    auto format = read_u16(sub, 0);
    if (!format || sub.size() < 2) return false;
    std::size_t minimum = minimum_length(*format);
    if (minimum == 0 || sub.size() < minimum) return false;
    std::uint32_t code = ch;
    if (cmap.mac_roman && code > 0x7F) code = mac_roman_byte(code);
    if (maps_in_subtable(sub, *format, code)) return true;
    if (cmap.symbol && ch < 0x100) return maps_in_subtable(sub, *format, 0xF000 + ch);
    return false;
}

std::shared_ptr<const FontCoverage> copy_coverage(Bytes data, const SfntDirectory& directory,
                                                  const CmapSelection& cmap) {
    const Bytes table = directory.table(data, make_tag("cmap"));
    if (!cmap.present || table.empty()) return nullptr;
    const std::size_t table_start = static_cast<std::size_t>(table.data() - data.data());
    if (cmap.offset < table_start || cmap.offset >= table_start + table.size()) return nullptr;
    auto out = std::make_shared<FontCoverage>();
    out->bytes.assign(table.begin() + static_cast<std::ptrdiff_t>(cmap.offset - table_start), table.end());
    out->cmap = cmap;
    out->cmap.offset = 0;
    return out;
}

bool font_maps_char(const FontCandidate& candidate, std::uint32_t ch) {
    if (!candidate.coverage) return false;
    return font_maps_char(candidate.coverage->bytes, candidate.coverage->cmap, ch);
}

}  // namespace text_engine
