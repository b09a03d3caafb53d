#include "text_engine/colr_v1.hpp"

#include <cmath>
#include <numbers>
#include <vector>

// Debian's FreeType answers no paint for version 1 glyphs, so the paint graph is read here, with every
// offset checked against the table. Variable paints are read at their default (no deltas).

namespace text_engine {
namespace {

constexpr int kMaxDepth = 64;
constexpr int kMaxPaints = 65536;

double f2dot14(std::int16_t v) {
    return static_cast<double>(v) / 16384.0;
}
double fixed(std::int32_t v) {
    return static_cast<double>(v) / 65536.0;
}

struct Reader {
    Bytes colr;
    ColorLayerPainter& painter;
    std::size_t base_list = 0;
    std::size_t layer_list = 0;
    std::vector<std::uint32_t> glyph_stack;
    int paints = 0;
    bool failed = false;

    std::optional<std::size_t> paint_offset(std::uint32_t glyph) const {
        auto count = read_u32(colr, base_list);
        if (!count) return std::nullopt;
        std::size_t lo = 0, hi = *count;
        while (lo < hi) {
            std::size_t mid = lo + (hi - lo) / 2;
            auto id = read_u16(colr, base_list + 4 + mid * 6);
            if (!id) return std::nullopt;
            if (*id < glyph)
                lo = mid + 1;
            else if (*id > glyph)
                hi = mid;
            else {
                auto offset = read_u32(colr, base_list + 4 + mid * 6 + 2);
                if (!offset) return std::nullopt;
                return base_list + *offset;
            }
        }
        return std::nullopt;
    }

    std::optional<std::size_t> child(std::size_t at, std::size_t field) const {
        auto offset = read_u24(colr, at + field);
        if (!offset || *offset == 0 || at + *offset >= colr.size()) return std::nullopt;
        return at + *offset;
    }

    std::int16_t s16(std::size_t at) {
        auto v = read_i16(colr, at);
        if (!v) failed = true;
        return v.value_or(0);
    }

    std::vector<BrushStop> stops(std::size_t line, bool variable) {
        std::vector<BrushStop> out;
        auto count = read_u16(colr, line + 1);
        if (!count) {
            failed = true;
            return out;
        }
        std::size_t size = variable ? 10 : 6;
        for (std::uint16_t i = 0; i < *count; ++i) {
            std::size_t at = line + 3 + i * size;
            auto offset = read_i16(colr, at);
            auto index = read_u16(colr, at + 2);
            auto alpha = read_i16(colr, at + 4);
            if (!offset || !index || !alpha) {
                failed = true;
                return out;
            }
            out.push_back({static_cast<float>(f2dot14(*offset)),
                           PaletteColor{*index, static_cast<float>(f2dot14(*alpha))}});
        }
        return out;
    }

    // The brush of a paint that is one, or none.
    std::optional<Brush> brush_at(std::size_t at) {
        auto format = read_u8(colr, at);
        if (!format) return std::nullopt;
        bool variable = (*format & 1) != 0;
        switch (*format) {
            case 2:
            case 3:
                return SolidBrush{PaletteColor{read_u16(colr, at + 1).value_or(0),
                                               static_cast<float>(f2dot14(s16(at + 3)))}};
            case 4:
            case 5: {
                auto line = child(at, 1);
                if (!line) return std::nullopt;
                geometry::Point p0{double(s16(at + 4)), double(s16(at + 6))};
                geometry::Point p1{double(s16(at + 8)), double(s16(at + 10))};
                geometry::Point p2{double(s16(at + 12)), double(s16(at + 14))};
                // The gradient runs from p0 to p1 projected onto the normal of p0-p2.
                geometry::Point perp{-(p2.y - p0.y), p2.x - p0.x};
                double len = dot(perp, perp);
                geometry::Point end = len > 0.0 ? p0 + perp * (dot(p1 - p0, perp) / len) : p1;
                return LinearBrush{p0, end, stops(*line, variable)};
            }
            case 6:
            case 7: {
                auto line = child(at, 1);
                if (!line) return std::nullopt;
                return RadialBrush{{double(s16(at + 4)), double(s16(at + 6))},
                                   double(read_u16(colr, at + 8).value_or(0)),
                                   {double(s16(at + 10)), double(s16(at + 12))},
                                   double(read_u16(colr, at + 14).value_or(0)),
                                   stops(*line, variable)};
            }
            case 8:
            case 9: {
                auto line = child(at, 1);
                if (!line) return std::nullopt;
                return SweepBrush{stops(*line, variable)};
            }
            default:
                return std::nullopt;
        }
    }

    static geometry::Affine around(double cx, double cy, const geometry::Affine& t) {
        return geometry::Affine::translate(cx, cy) * t * geometry::Affine::translate(-cx, -cy);
    }

    // The transform of a transform paint and where its child is; none for other paints.
    std::optional<std::pair<geometry::Affine, std::size_t>> transform_at(std::size_t at) {
        auto format = read_u8(colr, at);
        if (!format || *format < 12 || *format > 31) return std::nullopt;
        auto next = child(at, 1);
        if (!next) return std::nullopt;
        geometry::Affine t;
        switch (*format) {
            case 12:
            case 13: {
                auto affine = child(at, 4);
                if (!affine) return std::nullopt;
                auto v = [&](int i) { return fixed(read_i32(colr, *affine + i * 4u).value_or(0)); };
                if (!read_i32(colr, *affine + 20)) return std::nullopt;
                t = geometry::Affine{v(0), v(1), v(2), v(3), v(4), v(5)};
                break;
            }
            case 14:
            case 15:
                t = geometry::Affine::translate(s16(at + 4), s16(at + 6));
                break;
            case 16:
            case 17:
                t = geometry::Affine::scale(f2dot14(s16(at + 4)), f2dot14(s16(at + 6)));
                break;
            case 18:
            case 19:
                t = around(s16(at + 8), s16(at + 10),
                           geometry::Affine::scale(f2dot14(s16(at + 4)), f2dot14(s16(at + 6))));
                break;
            case 20:
            case 21:
                t = geometry::Affine::scale(f2dot14(s16(at + 4)), f2dot14(s16(at + 4)));
                break;
            case 22:
            case 23:
                t = around(s16(at + 6), s16(at + 8),
                           geometry::Affine::scale(f2dot14(s16(at + 4)), f2dot14(s16(at + 4))));
                break;
            case 24:
            case 25:
            case 26:
            case 27: {
                // Angles count half turns, counter-clockwise in the font's y-up space.
                double a = f2dot14(s16(at + 4)) * std::numbers::pi;
                geometry::Affine turn{std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0};
                t = *format >= 26 ? around(s16(at + 6), s16(at + 8), turn) : turn;
                break;
            }
            default: {
                double x = f2dot14(s16(at + 4)) * std::numbers::pi;
                double y = f2dot14(s16(at + 6)) * std::numbers::pi;
                geometry::Affine skew{1.0, std::tan(y), -std::tan(x), 1.0, 0, 0};
                t = *format >= 30 ? around(s16(at + 8), s16(at + 10), skew) : skew;
                break;
            }
        }
        return std::pair{t, *next};
    }

    bool walk(std::size_t at, int depth) {
        if (depth > kMaxDepth || ++paints > kMaxPaints || failed) return false;
        auto format = read_u8(colr, at);
        if (!format) return false;
        switch (*format) {
            case 1: {
                auto count = read_u8(colr, at + 1);
                auto first = read_u32(colr, at + 2);
                auto total = read_u32(colr, layer_list);
                if (!count || !first || !total || layer_list == 0) return false;
                for (std::uint32_t i = 0; i < *count; ++i) {
                    std::uint64_t index = static_cast<std::uint64_t>(*first) + i;
                    if (index >= *total) return false;
                    auto offset = read_u32(colr, layer_list + 4 + index * 4);
                    if (!offset || !walk(layer_list + *offset, depth + 1)) return false;
                }
                return true;
            }
            case 10: {
                auto next = child(at, 1);
                auto glyph = read_u16(colr, at + 4);
                if (!next || !glyph) return false;
                // A brush under the glyph, possibly behind transforms, fills the glyph directly.
                std::optional<geometry::Affine> brush_transform;
                std::size_t inner = *next;
                for (int steps = 0; steps < kMaxDepth; ++steps) {
                    if (auto brush = brush_at(inner)) {
                        if (failed) return false;
                        painter.fill_glyph(*glyph, brush_transform, *brush);
                        return true;
                    }
                    auto t = transform_at(inner);
                    if (!t) break;
                    brush_transform = brush_transform ? *brush_transform * t->first : t->first;
                    inner = t->second;
                }
                painter.push_glyph_clip(*glyph);
                bool ok = walk(*next, depth + 1);
                painter.pop_clip();
                return ok;
            }
            case 11: {
                auto glyph = read_u16(colr, at + 1);
                if (!glyph) return false;
                if (painter.paint_cached_color_glyph(*glyph)) return true;
                for (auto g : glyph_stack) {
                    if (g == *glyph) return false;  // a cycle
                }
                auto root = paint_offset(*glyph);
                if (!root) return false;
                glyph_stack.push_back(*glyph);
                bool ok = walk(*root, depth + 1);
                glyph_stack.pop_back();
                return ok;
            }
            case 32: {
                auto source = child(at, 1);
                auto backdrop = child(at, 5);
                if (!source || !backdrop) return false;
                painter.push_layer();
                bool ok = walk(*backdrop, depth + 1);
                painter.push_layer();
                ok = ok && walk(*source, depth + 1);
                painter.pop_layer();
                painter.pop_layer();
                return ok;
            }
            default: {
                if (auto brush = brush_at(at)) {
                    if (failed) return false;
                    painter.fill(*brush);
                    return true;
                }
                auto t = transform_at(at);
                if (!t || failed) return false;
                painter.push_transform(t->first);
                bool ok = walk(t->second, depth + 1);
                painter.pop_transform();
                return ok;
            }
        }
    }
};

}  // namespace

std::optional<bool> paint_colr_v1_glyph(const FontFace& face, std::uint32_t glyph,
                                        ColorLayerPainter& painter) {
    Bytes colr = face.table(make_tag("COLR"));
    auto version = read_u16(colr, 0);
    auto base_list = read_u32(colr, 14);
    auto layer_list = read_u32(colr, 18);
    if (!version || *version < 1 || !base_list || *base_list == 0 || *base_list >= colr.size() ||
        glyph > 0xFFFF) {
        return std::nullopt;
    }
    Reader reader{colr, painter, *base_list, layer_list.value_or(0), {glyph}, 0, false};
    if (reader.layer_list >= colr.size()) reader.layer_list = 0;
    auto root = reader.paint_offset(glyph);
    if (!root) return std::nullopt;
    return reader.walk(*root, 0) && !reader.failed;
}

}  // namespace text_engine
