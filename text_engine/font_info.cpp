#include "text_engine/font_info.hpp"
#include "base/utf8.hpp"

#include <algorithm>
#include <array>

namespace text_engine {
namespace {

std::string utf16be_to_utf8(Bytes bytes) {
    std::string out;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t unit = static_cast<char32_t>((bytes[i] << 8) | bytes[i + 1]);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            char32_t low = static_cast<char32_t>((bytes[i + 2] << 8) | bytes[i + 3]);
            if (low >= 0xDC00 && low < 0xE000) {
                base::utf8::append(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;
        base::utf8::append(out, unit);
    }
    return out;
}

std::string latin1_to_utf8(Bytes bytes) {
    std::string out;
    for (auto b : bytes) base::utf8::append(out, b < 0x80 ? b : 0xFFFD);
    return out;
}

struct NameCandidate {
    int rank = 1000;
    std::string text;
};

double fixed_to_double(std::int32_t v) {
    return static_cast<double>(v) / 65536.0;
}

std::string cff_first_name(Bytes data) {
    auto header_size = read_u8(data, 2);
    if (!header_size) return {};
    std::size_t at = *header_size;
    auto count = read_u16(data, at);
    auto off_size = read_u8(data, at + 2);
    if (!count || *count == 0 || !off_size || *off_size < 1 || *off_size > 4) return {};
    auto offset_at = [&](std::size_t i) -> std::optional<std::uint32_t> {
        std::uint32_t v = 0;
        for (std::uint8_t k = 0; k < *off_size; ++k) {
            auto b = read_u8(data, at + 3 + i * *off_size + k);
            if (!b) return std::nullopt;
            v = (v << 8) | *b;
        }
        return v;
    };
    auto first = offset_at(0);
    auto second = offset_at(1);
    if (!first || !second || *second < *first) return {};
    std::size_t base = at + 3 + (static_cast<std::size_t>(*count) + 1) * *off_size - 1;
    return latin1_to_utf8(sub_bytes(data, base + *first, *second - *first));
}

}  // namespace

std::string read_family_name(Bytes data, const SfntDirectory& directory) {
    if (directory.kind == SfntDirectory::Kind::BareCff) return cff_first_name(data);
    Bytes name = directory.table(data, make_tag("name"));
    auto count = read_u16(name, 2);
    auto storage = read_u16(name, 4);
    if (!count || !storage) return {};
    NameCandidate best;
    for (std::uint16_t i = 0; i < *count; ++i) {
        std::size_t at = 6 + static_cast<std::size_t>(i) * 12;
        auto platform = read_u16(name, at);
        auto encoding = read_u16(name, at + 2);
        auto language = read_u16(name, at + 4);
        auto id = read_u16(name, at + 6);
        auto length = read_u16(name, at + 8);
        auto offset = read_u16(name, at + 10);
        if (!platform || !encoding || !language || !id || !length || !offset) break;
        if (*id != 16 && *id != 1) continue;
        int rank = *id == 16 ? 0 : 10;
        bool unicode = false;
        if (*platform == 3 && (*encoding == 1 || *encoding == 10)) {
            unicode = true;
            rank += *language == 0x409 ? 0 : 3;
        } else if (*platform == 0) {
            unicode = true;
            rank += 4;
        } else if (*platform == 1 && *encoding == 0) {
            rank += *language == 0 ? 5 : 6;
        } else {
            continue;
        }
        if (rank >= best.rank) continue;
        Bytes text = sub_bytes(name, static_cast<std::size_t>(*storage) + *offset, *length);
        if (text.empty()) continue;
        best.rank = rank;
        best.text = unicode ? utf16be_to_utf8(text) : latin1_to_utf8(text);
    }
    return best.text;
}

std::vector<VariationAxis> read_variation_axes(Bytes fvar) {
    std::vector<VariationAxis> axes;
    auto axes_offset = read_u16(fvar, 4);
    auto axis_count = read_u16(fvar, 8);
    auto axis_size = read_u16(fvar, 10);
    if (!axes_offset || !axis_count || !axis_size || *axis_size < 20) return axes;
    for (std::uint16_t i = 0; i < *axis_count; ++i) {
        std::size_t at = *axes_offset + static_cast<std::size_t>(i) * *axis_size;
        auto tag = read_u32(fvar, at);
        auto minimum = read_i32(fvar, at + 4);
        auto def = read_i32(fvar, at + 8);
        auto maximum = read_i32(fvar, at + 12);
        if (!tag || !minimum || !def || !maximum) return {};
        axes.push_back({*tag, fixed_to_double(*minimum), fixed_to_double(*def), fixed_to_double(*maximum)});
    }
    return axes;
}

CmapSelection select_cmap_subtable(Bytes data, const SfntDirectory& directory) {
    CmapSelection selection;
    if (directory.kind != SfntDirectory::Kind::Sfnt) return selection;
    auto cmap_record = std::find_if(directory.tables.begin(), directory.tables.end(),
                                    [](const TableRecord& r) { return r.tag == make_tag("cmap"); });
    if (cmap_record == directory.tables.end()) return selection;
    Bytes cmap = directory.table(data, make_tag("cmap"));
    auto count = read_u16(cmap, 2);
    if (!count) return selection;
    int best_rank = 100;
    for (std::uint16_t i = 0; i < *count; ++i) {
        std::size_t at = 4 + static_cast<std::size_t>(i) * 8;
        auto platform = read_u16(cmap, at);
        auto encoding = read_u16(cmap, at + 2);
        auto offset = read_u32(cmap, at + 4);
        if (!platform || !encoding || !offset) break;
        auto format = read_u16(cmap, *offset);
        if (!format) continue;
        int rank = 100;
        bool symbol = false;
        bool mac_roman = false;
        bool full = *format == 12 || *format == 13;
        if (*platform == 3 && *encoding == 10) {
            rank = full ? 0 : 2;
        } else if (*platform == 0 && (*encoding == 4 || *encoding == 6)) {
            rank = full ? 1 : 3;
        } else if (*platform == 3 && *encoding == 1) {
            rank = 4;
        } else if (*platform == 0 && *encoding != 5) {
            rank = 5;
        } else if (*platform == 3 && *encoding == 0) {
            rank = 6;
            symbol = true;
        } else if (*platform == 1 && *encoding == 0) {
            rank = 7;
            mac_roman = true;
        }
        if (rank < best_rank) {
            best_rank = rank;
            selection.present = true;
            selection.offset = cmap_record->offset + *offset;
            selection.symbol = symbol;
            selection.mac_roman = mac_roman;
        }
    }
    return selection;
}

FaceInfo read_face_info(Bytes data, const SfntDirectory& directory) {
    FaceInfo info;
    info.family = read_family_name(data, directory);
    if (directory.kind != SfntDirectory::Kind::Sfnt) return info;
    Bytes os2 = directory.table(data, make_tag("OS/2"));
    if (auto weight = read_u16(os2, 4); weight && *weight >= 1) {
        info.weight = static_cast<float>(std::min<std::uint16_t>(*weight, 1000));
    }
    static constexpr std::array<float, 9> kWidths{0.5f,   0.625f, 0.75f, 0.875f, 1.0f,
                                                  1.125f, 1.25f,  1.5f,  2.0f};
    if (auto width = read_u16(os2, 6); width && *width >= 1 && *width <= 9) info.width = kWidths[*width - 1];
    auto fs_selection = read_u16(os2, 62);
    auto mac_style = read_u16(directory.table(data, make_tag("head")), 44);
    bool italic = (fs_selection && (*fs_selection & 1)) || (!fs_selection && mac_style && (*mac_style & 2));
    bool oblique = fs_selection && (*fs_selection & (1 << 9));
    auto italic_angle = read_i32(directory.table(data, make_tag("post")), 4);
    if (oblique) {
        info.style.slant = FontSlant::Oblique;
        if (italic_angle && *italic_angle != 0)
            info.style.oblique_angle = static_cast<float>(-fixed_to_double(*italic_angle));
    } else if (italic) {
        info.style.slant = FontSlant::Italic;
    }
    info.axes = read_variation_axes(directory.table(data, make_tag("fvar")));
    for (const auto& axis : info.axes) {
        if (axis.tag == make_tag("ital")) info.has_ital_axis = true;
        if (axis.tag == make_tag("slnt")) info.has_slnt_axis = true;
    }
    info.cmap = select_cmap_subtable(data, directory);
    return info;
}

}  // namespace text_engine
