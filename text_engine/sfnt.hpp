#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace text_engine {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint32_t make_tag(char a, char b, char c, char d) {
    return (static_cast<std::uint32_t>(static_cast<std::uint8_t>(a)) << 24) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b)) << 16) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(c)) << 8) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(d));
}
constexpr std::uint32_t make_tag(const char (&text)[5]) {
    return make_tag(text[0], text[1], text[2], text[3]);
}

// Bounds-checked big-endian reads: font files are outside input.
inline std::optional<std::uint8_t> read_u8(Bytes data, std::size_t offset) {
    if (offset >= data.size()) return std::nullopt;
    return data[offset];
}
inline std::optional<std::uint16_t> read_u16(Bytes data, std::size_t offset) {
    if (offset > data.size() || data.size() - offset < 2) return std::nullopt;
    return static_cast<std::uint16_t>((data[offset] << 8) | data[offset + 1]);
}
inline std::optional<std::int16_t> read_i16(Bytes data, std::size_t offset) {
    auto v = read_u16(data, offset);
    if (!v) return std::nullopt;
    return static_cast<std::int16_t>(*v);
}
inline std::optional<std::uint32_t> read_u24(Bytes data, std::size_t offset) {
    if (offset > data.size() || data.size() - offset < 3) return std::nullopt;
    return (static_cast<std::uint32_t>(data[offset]) << 16) |
           (static_cast<std::uint32_t>(data[offset + 1]) << 8) | data[offset + 2];
}
inline std::optional<std::uint32_t> read_u32(Bytes data, std::size_t offset) {
    if (offset > data.size() || data.size() - offset < 4) return std::nullopt;
    return (static_cast<std::uint32_t>(data[offset]) << 24) |
           (static_cast<std::uint32_t>(data[offset + 1]) << 16) |
           (static_cast<std::uint32_t>(data[offset + 2]) << 8) | data[offset + 3];
}
inline std::optional<std::int32_t> read_i32(Bytes data, std::size_t offset) {
    auto v = read_u32(data, offset);
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(*v);
}
// The sub-span [offset, offset + length), or empty when it does not fit.
inline Bytes sub_bytes(Bytes data, std::size_t offset, std::size_t length) {
    if (offset > data.size() || data.size() - offset < length) return {};
    return data.subspan(offset, length);
}
inline Bytes tail_bytes(Bytes data, std::size_t offset) {
    if (offset > data.size()) return {};
    return data.subspan(offset);
}

struct TableRecord {
    std::uint32_t tag = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

// The table directory of one face of a font file, or the head of a bare CFF font.
struct SfntDirectory {
    enum class Kind : std::uint8_t { Sfnt, BareCff };
    Kind kind = Kind::Sfnt;
    std::uint32_t face_offset = 0;
    std::vector<TableRecord> tables;  // only for Sfnt
    bool sorted = false;

    // The table's bytes inside `data`; empty when absent or outside the data.
    Bytes table(Bytes data, std::uint32_t tag) const;
    bool has_table(Bytes data, std::uint32_t tag) const { return !table(data, tag).empty(); }
};

// Selects face `index` of font data: an OpenType or TrueType font, a collection, or a bare CFF font set.
// PostScript Type 1 data is refused.
std::optional<SfntDirectory> read_sfnt_directory(Bytes data, std::uint32_t index);

// Faces in the data: the collection's count, 1 for a single font, the Name INDEX count for bare CFF, 0
// for anything else.
std::uint32_t face_count(Bytes data);

// Whether the first bytes could start a font that read_sfnt_directory accepts.
bool looks_like_font(Bytes prefix);

}  // namespace text_engine
