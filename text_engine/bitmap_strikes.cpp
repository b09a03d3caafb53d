#include "text_engine/bitmap_strikes.hpp"

#include <cmath>
#include <limits>

namespace text_engine {
namespace {

// The glyph's left side bearing and glyf yMin when it has a non-empty outline, else (0, 0).
std::pair<float, float> sbix_origin_shift(const FontFace& face, std::uint32_t glyph) {
    Bytes loca = face.table(make_tag("loca"));
    Bytes glyf = face.table(make_tag("glyf"));
    auto long_format = read_i16(face.table(make_tag("head")), 50);
    if (loca.empty() || glyf.empty() || !long_format) return {0.0f, 0.0f};
    std::optional<std::uint32_t> start, end;
    if (*long_format == 0) {
        auto a = read_u16(loca, glyph * 2ull);
        auto b = read_u16(loca, glyph * 2ull + 2);
        if (a && b) start = *a * 2u, end = *b * 2u;
    } else {
        start = read_u32(loca, glyph * 4ull);
        end = read_u32(loca, glyph * 4ull + 4);
    }
    if (!start || !end || *end <= *start) return {0.0f, 0.0f};
    auto y_min = read_i16(glyf, *start + 4ull);
    if (!y_min) return {0.0f, 0.0f};
    auto metrics_count = read_u16(face.table(make_tag("hhea")), 34);
    Bytes hmtx = face.table(make_tag("hmtx"));
    std::optional<std::int16_t> lsb;
    if (metrics_count && *metrics_count > 0) {
        lsb = glyph < *metrics_count
                  ? read_i16(hmtx, glyph * 4ull + 2)
                  : read_i16(hmtx, *metrics_count * 4ull + (glyph - *metrics_count) * 2ull);
    }
    return {static_cast<float>(lsb.value_or(0)), static_cast<float>(*y_min)};
}

std::optional<BitmapRecord> sbix_bitmap(const FontFace& face, Bytes sbix, std::uint32_t strike,
                                        std::uint32_t glyph, int depth) {
    auto offset = read_u32(sbix, 8 + strike * 4ull);
    if (!offset || *offset == 0 || *offset > sbix.size() - 4) return std::nullopt;
    auto ppem = read_u16(sbix, *offset);
    std::uint32_t glyphs = face.glyph_count();
    if (!ppem || glyph >= glyphs) return std::nullopt;
    auto data_start = read_u32(sbix, *offset + 4ull + glyph * 4ull);
    auto data_end = read_u32(sbix, *offset + 4ull + glyph * 4ull + 4);
    if (!data_start || !data_end || *data_end <= *data_start || *data_end - *data_start <= 8)
        return std::nullopt;
    Bytes data = sub_bytes(sbix, *offset + static_cast<std::size_t>(*data_start), *data_end - *data_start);
    if (data.empty()) return std::nullopt;
    auto origin_x = read_i16(data, 0);
    auto origin_y = read_i16(data, 2);
    auto type = read_u32(data, 4);
    if (!origin_x || !origin_y || !type) return std::nullopt;
    if (*type == make_tag("dupe")) {
        auto target = read_u16(data, 8);
        if (!target || depth > 0) return std::nullopt;
        return sbix_bitmap(face, sbix, strike, *target, depth + 1);
    }
    BitmapRecord record;
    record.image = data.subspan(8);
    record.png = *type == make_tag("png ");
    // The PNG header gives the size: IHDR's width and height follow the signature and chunk head.
    auto width = read_u32(record.image, 16);
    auto height = read_u32(record.image, 20);
    if (!width || !height || *width >= 65536 || *height >= 65536) record.png = false;
    record.width = static_cast<float>(width.value_or(0));
    record.height = static_cast<float>(height.value_or(0));
    record.x_offset = *origin_x;
    record.y_offset = *origin_y;
    record.ppem_x = record.ppem_y = *ppem;
    record.units_per_em = static_cast<float>(face.units_per_em());
    auto [sx, sy] = sbix_origin_shift(face, glyph);
    record.shift_x = sx;
    record.shift_y = sy;
    record.y_is_bottom = true;
    return record;
}

struct ImageLocation {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::uint16_t image_format = 0;
    Bytes big_metrics;  // from the index subtable (formats 2 and 5)
};

std::optional<ImageLocation> locate_in_subtable(Bytes blc, std::size_t at, std::uint16_t first,
                                                std::uint16_t last, std::uint32_t glyph) {
    auto index_format = read_u16(blc, at);
    auto image_format = read_u16(blc, at + 2);
    auto data_offset = read_u32(blc, at + 4);
    if (!index_format || !image_format || !data_offset) return std::nullopt;
    ImageLocation loc;
    loc.image_format = *image_format;
    std::uint32_t i = glyph - first;
    switch (*index_format) {
        case 1:
        case 3: {
            bool wide = *index_format == 1;
            auto read_offset = [&](std::uint32_t k) -> std::optional<std::uint32_t> {
                if (wide) return read_u32(blc, at + 8 + k * 4ull);
                auto v = read_u16(blc, at + 8 + k * 2ull);
                if (!v) return std::nullopt;
                return *v;
            };
            auto a = read_offset(i);
            auto b = read_offset(i + 1);
            if (!a || !b || *b <= *a) return std::nullopt;
            loc.offset = static_cast<std::size_t>(*data_offset) + *a;
            loc.length = *b - *a;
            return loc;
        }
        case 2: {
            auto size = read_u32(blc, at + 8);
            if (!size) return std::nullopt;
            loc.big_metrics = sub_bytes(blc, at + 12, 8);
            loc.offset = static_cast<std::size_t>(*data_offset) + static_cast<std::size_t>(*size) * i;
            loc.length = *size;
            return loc;
        }
        case 4: {
            auto count = read_u32(blc, at + 8);
            if (!count) return std::nullopt;
            for (std::uint32_t k = 0; k < *count; ++k) {
                auto id = read_u16(blc, at + 12 + k * 4ull);
                if (!id) return std::nullopt;
                if (*id != glyph) continue;
                auto a = read_u16(blc, at + 14 + k * 4ull);
                auto b = read_u16(blc, at + 18 + k * 4ull);
                if (!a || !b || *b <= *a) return std::nullopt;
                loc.offset = static_cast<std::size_t>(*data_offset) + *a;
                loc.length = *b - *a;
                return loc;
            }
            return std::nullopt;
        }
        case 5: {
            auto size = read_u32(blc, at + 8);
            loc.big_metrics = sub_bytes(blc, at + 12, 8);
            auto count = read_u32(blc, at + 20);
            if (!size || !count) return std::nullopt;
            for (std::uint32_t k = 0; k < *count; ++k) {
                auto id = read_u16(blc, at + 24 + k * 2ull);
                if (!id) return std::nullopt;
                if (*id == glyph) {
                    loc.offset = static_cast<std::size_t>(*data_offset) + static_cast<std::size_t>(*size) * k;
                    loc.length = *size;
                    return loc;
                }
            }
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
    (void)last;
}

std::optional<BitmapRecord> blc_bitmap(const FontFace& face, const StrikeTable& strikes, std::uint32_t strike,
                                       std::uint32_t glyph) {
    Bytes blc = strikes.table;
    bool color = strikes.kind == StrikeTableKind::Cblc;
    Bytes bdt = face.table(color ? make_tag("CBDT") : make_tag("EBDT"));
    std::size_t size_at = 8 + strike * 48ull;
    auto array_offset = read_u32(blc, size_at);
    auto subtables = read_u32(blc, size_at + 8);
    auto ppem_x = read_u8(blc, size_at + 44);
    auto ppem_y = read_u8(blc, size_at + 45);
    if (!array_offset || !subtables || !ppem_x || !ppem_y) return std::nullopt;
    for (std::uint32_t s = 0; s < *subtables; ++s) {
        std::size_t entry = *array_offset + s * 8ull;
        auto first = read_u16(blc, entry);
        auto last = read_u16(blc, entry + 2);
        auto extra = read_u32(blc, entry + 4);
        if (!first || !last || !extra) return std::nullopt;
        if (glyph < *first || glyph > *last) continue;
        auto loc =
            locate_in_subtable(blc, static_cast<std::size_t>(*array_offset) + *extra, *first, *last, glyph);
        if (!loc) return std::nullopt;
        Bytes data = sub_bytes(bdt, loc->offset, loc->length);
        if (data.empty()) return std::nullopt;
        BitmapRecord record;
        record.ppem_x = *ppem_x;
        record.ppem_y = *ppem_y;
        record.units_per_em = static_cast<float>(face.units_per_em());
        Bytes metrics;
        std::size_t image_at = 0;
        bool small = false;
        switch (loc->image_format) {
            case 17:
                metrics = sub_bytes(data, 0, 5), image_at = 5, small = true;
                break;
            case 18:
                metrics = sub_bytes(data, 0, 8), image_at = 8;
                break;
            case 19:
                metrics = loc->big_metrics, image_at = 0;
                break;
            default:
                metrics = sub_bytes(data, 0, 5), small = true;
                break;
        }
        if (metrics.empty()) return std::nullopt;
        record.height = metrics[0];
        record.width = metrics[1];
        record.x_offset = static_cast<std::int8_t>(metrics[2]);
        record.y_offset = static_cast<std::int8_t>(metrics[3]);
        (void)small;
        record.png = color && loc->image_format >= 17 && loc->image_format <= 19;
        if (record.png) {
            auto length = read_u32(data, image_at);
            if (!length) return std::nullopt;
            record.image = sub_bytes(data, image_at + 4, *length);
            if (record.image.empty()) return std::nullopt;
        } else {
            record.image = data;
        }
        return record;
    }
    return std::nullopt;
}

}  // namespace

std::optional<StrikeTable> first_strike_table(const FontFace& face) {
    if (!face.has_tables()) return std::nullopt;
    struct Option {
        std::uint32_t tag;
        StrikeTableKind kind;
        std::size_t record;
    };
    for (const Option& option : {Option{make_tag("sbix"), StrikeTableKind::Sbix, 4},
                                 Option{make_tag("CBLC"), StrikeTableKind::Cblc, 48},
                                 Option{make_tag("EBLC"), StrikeTableKind::Eblc, 48}}) {
        Bytes table = face.table(option.tag);
        if (table.empty()) continue;
        StrikeTable strikes{option.kind, table, 0};
        auto count = read_u32(table, 4);
        if (count && *count != 0 && (table.size() - 8) / option.record >= *count && table.size() >= 8) {
            strikes.count = *count;
        }
        return strikes;
    }
    return std::nullopt;
}

std::optional<BitmapRecord> strike_bitmap(const FontFace& face, const StrikeTable& strikes,
                                          std::uint32_t strike, std::uint32_t glyph) {
    if (strike >= strikes.count) return std::nullopt;
    if (strikes.kind == StrikeTableKind::Sbix) return sbix_bitmap(face, strikes.table, strike, glyph, 0);
    return blc_bitmap(face, strikes, strike, glyph);
}

std::optional<GlyphImage> image_rectangle(const BitmapRecord& r) {
    if (r.ppem_x <= 0.0f || r.ppem_y <= 0.0f) return std::nullopt;
    float top = r.y_is_bottom ? r.y_offset + r.height : r.y_offset;
    float x0 = r.shift_x + std::round(r.x_offset * r.units_per_em / r.ppem_x);
    float x1 = x0 + std::round(r.width * r.units_per_em / r.ppem_x);
    float y1 = r.shift_y + std::round(top * r.units_per_em / r.ppem_y);
    float y0 = y1 - std::round(r.height * r.units_per_em / r.ppem_y);
    if (!((x1 - x0) * (y1 - y0) > 0.0f)) return std::nullopt;
    GlyphImage image;
    image.png = std::make_shared<const std::vector<std::uint8_t>>(r.image.begin(), r.image.end());
    image.x0 = x0;
    image.y0 = y0;
    image.x1 = x1;
    image.y1 = y1;
    return image;
}

std::optional<GlyphImage> bitmap_glyph_image(const FontFace& face, std::uint32_t glyph, float wanted_size) {
    auto strikes = first_strike_table(face);
    if (!strikes || strikes->count == 0) return std::nullopt;
    float wanted = wanted_size > 0.0f ? wanted_size : std::numeric_limits<float>::infinity();
    std::optional<BitmapRecord> best;
    for (std::uint32_t i = 0; i < strikes->count; ++i) {
        float size = 0.0f;
        if (strikes->kind == StrikeTableKind::Sbix) {
            auto offset = read_u32(strikes->table, 8 + i * 4ull);
            if (!offset || *offset == 0 || *offset > strikes->table.size() - 4) continue;
            size = read_u16(strikes->table, *offset).value_or(0);
        } else {
            std::size_t at = 8 + i * 48ull;
            size = std::max(read_u8(strikes->table, at + 44).value_or(0),
                            read_u8(strikes->table, at + 45).value_or(0));
        }
        if (best) {
            float b = std::max(best->ppem_x, best->ppem_y);
            bool try_it = (size >= wanted && size < b) || (b < wanted && size > b);
            if (!try_it) continue;
        }
        if (auto record = strike_bitmap(face, *strikes, i, glyph)) best = *record;
    }
    if (!best || !best->png) return std::nullopt;
    return image_rectangle(*best);
}

}  // namespace text_engine
