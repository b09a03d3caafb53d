#include "text_engine/sfnt.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace text_engine {
namespace {

constexpr std::uint32_t kTrueType = 0x00010000;
constexpr std::uint32_t kOtto = make_tag("OTTO");
constexpr std::uint32_t kTrue = make_tag("true");
constexpr std::uint32_t kTtcf = make_tag("ttcf");

bool is_sfnt_version(std::uint32_t v) {
    return v == kTrueType || v == kOtto || v == kTrue;
}

bool starts_with(Bytes data, std::size_t at, std::string_view text) {
    return data.size() >= at + text.size() && std::memcmp(data.data() + at, text.data(), text.size()) == 0;
}

bool is_type1(Bytes data) {
    for (std::size_t at : {std::size_t{0}, std::size_t{6}}) {
        if (starts_with(data, at, "%!PS-AdobeFont") || starts_with(data, at, "%!FontType") ||
            starts_with(data, at, "%!PS-Adobe-3.0 Resource-CIDFont")) {
            return true;
        }
    }
    return false;
}

// Number of entries of a CFF INDEX at `offset`, and where it ends; none when it does not fit.
std::optional<std::pair<std::uint32_t, std::size_t>> cff_index(Bytes data, std::size_t offset) {
    auto count = read_u16(data, offset);
    if (!count) return std::nullopt;
    if (*count == 0) return std::pair<std::uint32_t, std::size_t>{0, offset + 2};
    auto off_size = read_u8(data, offset + 2);
    if (!off_size || *off_size < 1 || *off_size > 4) return std::nullopt;
    std::size_t offsets_at = offset + 3;
    std::size_t last_at = offsets_at + static_cast<std::size_t>(*count) * *off_size;
    std::uint32_t last = 0;
    for (std::uint8_t i = 0; i < *off_size; ++i) {
        auto b = read_u8(data, last_at + i);
        if (!b) return std::nullopt;
        last = (last << 8) | *b;
    }
    std::size_t data_start = offsets_at + (static_cast<std::size_t>(*count) + 1) * *off_size - 1;
    std::size_t end = data_start + last;
    if (last == 0 || end > data.size()) return std::nullopt;
    return std::pair<std::uint32_t, std::size_t>{*count, end};
}

std::optional<std::uint32_t> cff_font_count(Bytes data) {
    auto major = read_u8(data, 0);
    auto header_size = read_u8(data, 2);
    auto off_size = read_u8(data, 3);
    if (!major || *major != 1 || !header_size || *header_size < 4 || !off_size || *off_size < 1 ||
        *off_size > 4) {
        return std::nullopt;
    }
    auto names = cff_index(data, *header_size);
    if (!names) return std::nullopt;
    // The Top DICT INDEX must follow with one dictionary per name.
    auto top = cff_index(data, names->second);
    if (!top || top->first != names->first) return std::nullopt;
    return names->first;
}

}  // namespace

Bytes SfntDirectory::table(Bytes data, std::uint32_t tag) const {
    const TableRecord* found = nullptr;
    if (sorted) {
        auto it = std::lower_bound(tables.begin(), tables.end(), tag,
                                   [](const TableRecord& r, std::uint32_t t) { return r.tag < t; });
        if (it != tables.end() && it->tag == tag) found = &*it;
    } else {
        for (const auto& r : tables) {
            if (r.tag == tag) {
                found = &r;
                break;
            }
        }
    }
    if (found == nullptr) return {};
    return sub_bytes(data, found->offset, found->length);
}

std::optional<SfntDirectory> read_sfnt_directory(Bytes data, std::uint32_t index) {
    auto version = read_u32(data, 0);
    if (version && (is_sfnt_version(*version) || *version == kTtcf)) {
        std::uint32_t face_offset = 0;
        if (*version == kTtcf) {
            auto count = read_u32(data, 8);
            if (!count || index >= *count) return std::nullopt;
            auto offset = read_u32(data, 12 + static_cast<std::size_t>(index) * 4);
            if (!offset || *offset > data.size() || data.size() - *offset < 12) return std::nullopt;
            auto face_version = read_u32(data, *offset);
            if (!face_version || !is_sfnt_version(*face_version)) return std::nullopt;
            face_offset = *offset;
        } else if (index != 0) {
            return std::nullopt;
        }
        auto num_tables = read_u16(data, face_offset + 4);
        if (!num_tables) return std::nullopt;
        SfntDirectory dir;
        dir.face_offset = face_offset;
        dir.tables.reserve(*num_tables);
        bool sorted = true;
        for (std::uint16_t i = 0; i < *num_tables; ++i) {
            std::size_t at = face_offset + 12 + static_cast<std::size_t>(i) * 16;
            auto tag = read_u32(data, at);
            auto offset = read_u32(data, at + 8);
            auto length = read_u32(data, at + 12);
            if (!tag || !offset || !length) return std::nullopt;
            if (!dir.tables.empty() && dir.tables.back().tag >= *tag) sorted = false;
            dir.tables.push_back({*tag, *offset, *length});
        }
        dir.sorted = sorted;
        return dir;
    }
    if (is_type1(data)) return std::nullopt;
    auto fonts = cff_font_count(data);
    if (!fonts || index >= *fonts) return std::nullopt;
    SfntDirectory dir;
    dir.kind = SfntDirectory::Kind::BareCff;
    return dir;
}

std::uint32_t face_count(Bytes data) {
    auto version = read_u32(data, 0);
    if (version && *version == kTtcf) return read_u32(data, 8).value_or(0);
    if (version && is_sfnt_version(*version)) return 1;
    if (is_type1(data)) return 0;
    return cff_font_count(data).value_or(0);
}

bool looks_like_font(Bytes prefix) {
    auto version = read_u32(prefix, 0);
    if (!version) return false;
    if (is_sfnt_version(*version) || *version == kTtcf) return true;
    if (is_type1(prefix)) return false;
    auto major = read_u8(prefix, 0);
    auto header_size = read_u8(prefix, 2);
    auto off_size = read_u8(prefix, 3);
    return major && *major == 1 && header_size && *header_size >= 4 && off_size && *off_size >= 1 &&
           *off_size <= 4;
}

}  // namespace text_engine
