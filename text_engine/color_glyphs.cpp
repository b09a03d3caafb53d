#include "text_engine/color_glyphs.hpp"

#include <algorithm>

#include "text_engine/bitmap_strikes.hpp"
#include "text_engine/colr_v1.hpp"
#include "text_engine/glyph_outline.hpp"

namespace text_engine {
namespace {

geometry::Affine compose(const geometry::Affine& top, const geometry::Affine& t) {
    return top * t;
}

struct BaseGlyph {
    std::uint16_t first_layer = 0;
    std::uint16_t layer_count = 0;
};

// The version 0 base glyph record of `glyph`, by binary search.
std::optional<BaseGlyph> find_base_glyph(Bytes colr, std::uint32_t glyph) {
    auto count = read_u16(colr, 2);
    auto offset = read_u32(colr, 4);
    if (!count || !offset || *offset == 0 || *offset >= colr.size() || glyph > 0xFFFF || *count == 0)
        return std::nullopt;
    if ((colr.size() - *offset) / 6 < *count) return std::nullopt;
    std::size_t start = 0;
    std::size_t size = *count;
    while (size > 1) {
        std::size_t half = size / 2;
        std::size_t mid = start + half;
        if (glyph >= *read_u16(colr, *offset + mid * 6)) start = mid;
        size -= half;
    }
    std::size_t at = *offset + start * 6;
    if (*read_u16(colr, at) != glyph) return std::nullopt;
    return BaseGlyph{*read_u16(colr, at + 2), *read_u16(colr, at + 4)};
}

// Paints a version 0 glyph's layers; false when a layer record lies outside the table.
bool paint_v0(Bytes colr, const BaseGlyph& base, ColorLayerPainter& painter) {
    auto layers_offset = read_u32(colr, 8);
    auto layer_count = read_u16(colr, 12);
    if (!layers_offset || !layer_count) return false;
    for (std::uint32_t i = base.first_layer;
         i < static_cast<std::uint32_t>(base.first_layer) + base.layer_count; ++i) {
        if (i >= *layer_count) return false;
        auto glyph = read_u16(colr, *layers_offset + static_cast<std::size_t>(i) * 4);
        auto palette = read_u16(colr, *layers_offset + static_cast<std::size_t>(i) * 4 + 2);
        if (!glyph || !palette) return false;
        painter.fill_glyph(*glyph, std::nullopt, SolidBrush{PaletteColor{*palette, 1.0f}});
    }
    return true;
}

}  // namespace

std::vector<PaletteEntry> read_first_palette(Bytes cpal) {
    std::vector<PaletteEntry> palette;
    auto entries = read_u16(cpal, 2);
    auto palettes = read_u16(cpal, 4);
    auto records = read_u16(cpal, 6);
    auto records_offset = read_u32(cpal, 8);
    if (!entries || !palettes || !records || !records_offset || *palettes == 0) return palette;
    if (cpal.size() < 12 + 2 * static_cast<std::size_t>(*palettes)) return palette;
    if (*records_offset == 0 || *records_offset >= cpal.size()) return palette;
    if ((cpal.size() - *records_offset) / 4 < *records) return palette;
    auto first = read_u16(cpal, 12);
    if (!first || static_cast<std::uint32_t>(*first) + *entries > *records || *entries == 0) return palette;
    palette.reserve(*entries);
    for (std::uint32_t i = 0; i < *entries; ++i) {
        std::size_t at = *records_offset + (static_cast<std::size_t>(*first) + i) * 4;
        palette.push_back({static_cast<float>(cpal[at + 2]) / 255.0f,
                           static_cast<float>(cpal[at + 1]) / 255.0f, static_cast<float>(cpal[at]) / 255.0f,
                           static_cast<float>(cpal[at + 3]) / 255.0f});
    }
    return palette;
}

ColorLayerPainter::ColorLayerPainter(std::vector<PaletteEntry> palette, FontHandle font)
    : palette_(std::move(palette)), transforms_{geometry::Affine::identity()}, font_(std::move(font)) {}

void ColorLayerPainter::push_transform(const geometry::Affine& t) {
    transforms_.push_back(compose(transforms_.back(), t));
}

void ColorLayerPainter::pop_transform() {
    if (transforms_.size() > 1) transforms_.pop_back();
}

void ColorLayerPainter::push_glyph_clip(std::uint32_t glyph) {
    PathPen pen(transforms_.back());
    if (font_) draw_glyph_outline(*font_->face, glyph, pen);
    clips_.emplace_back(pen.take_path());
}

void ColorLayerPainter::push_box_clip(float x_min, float y_min, float x_max, float y_max) {
    bool has_path = std::any_of(clips_.begin(), clips_.end(), [](const auto& c) { return c.has_value(); });
    if (has_path) {
        clips_.emplace_back(std::nullopt);
        return;
    }
    PathPen pen(transforms_.back());
    pen.move_to(x_min, y_min);
    pen.line_to(x_max, y_min);
    pen.line_to(x_max, y_max);
    pen.line_to(x_min, y_max);
    pen.close();
    clips_.emplace_back(pen.take_path());
}

void ColorLayerPainter::pop_clip() {
    if (!clips_.empty()) clips_.pop_back();
}

LayerColor ColorLayerPainter::resolve(const PaletteColor& color) const {
    if (color.index == 0xFFFF) return ForegroundColor{std::clamp(color.alpha, 0.0f, 1.0f)};
    if (color.index < palette_.size()) {
        const PaletteEntry& e = palette_[color.index];
        return RgbaColor{e.red, e.green, e.blue, std::clamp(color.alpha * e.alpha, 0.0f, 1.0f)};
    }
    return RgbaColor{0.0f, 0.0f, 0.0f, std::clamp(color.alpha, 0.0f, 1.0f)};
}

void ColorLayerPainter::fill(const Brush& brush) {
    if (layers_.size() >= kMaxLayers) return;
    const geometry::Path* clip = nullptr;
    for (auto it = clips_.rbegin(); it != clips_.rend(); ++it) {
        if (it->has_value()) {
            clip = &**it;
            break;
        }
    }
    if (clip == nullptr) return;
    auto stops = [&](const std::vector<BrushStop>& in) {
        std::vector<LayerStop> out;
        out.reserve(in.size());
        for (const auto& s : in) out.push_back({std::clamp(s.offset, 0.0f, 1.0f), resolve(s.color)});
        return out;
    };
    std::optional<LayerPaint> paint;
    if (const auto* solid = std::get_if<SolidBrush>(&brush)) {
        paint = SolidPaint{resolve(solid->color)};
    } else if (const auto* linear = std::get_if<LinearBrush>(&brush)) {
        if (linear->stops.empty()) return;
        paint = LinearPaint{stops(linear->stops), linear->p0, linear->p1};
    } else if (const auto* radial = std::get_if<RadialBrush>(&brush)) {
        if (radial->stops.empty()) return;
        paint = RadialPaint{stops(radial->stops), radial->c0, std::max(radial->r0, 0.0), radial->c1,
                            std::max(radial->r1, 0.0)};
    } else if (const auto* sweep = std::get_if<SweepBrush>(&brush)) {
        if (sweep->stops.empty()) {
            paint = SolidPaint{ForegroundColor{1.0f}};
        } else {
            paint = SolidPaint{resolve(sweep->stops[sweep->stops.size() / 2].color)};
        }
    }
    layers_.push_back(ColorLayer{*clip, std::move(*paint), transforms_.back()});
}

void ColorLayerPainter::fill_glyph(std::uint32_t glyph,
                                   const std::optional<geometry::Affine>& brush_transform,
                                   const Brush& brush) {
    push_glyph_clip(glyph);
    if (brush_transform) {
        push_transform(*brush_transform);
        fill(brush);
        pop_transform();
    } else {
        fill(brush);
    }
    pop_clip();
}

bool has_color_glyphs(const FontHandle& font) {
    if (!font || !font->face->has_tables()) return false;
    const FontFace& face = *font->face;
    if (face.table(make_tag("COLR")).size() >= 14) return true;
    auto strikes = first_strike_table(face);
    return strikes.has_value() && strikes->count > 0;
}

std::optional<ColoredGlyph> color_glyph_layers(const FontHandle& font, std::uint32_t glyph,
                                               float wanted_size) {
    if (!font || !font->face->has_tables()) return std::nullopt;
    const FontFace& face = *font->face;
    Bytes colr = face.table(make_tag("COLR"));
    if (colr.size() >= 14) {
        ColorLayerPainter painter(read_first_palette(face.table(make_tag("CPAL"))), font);
        std::optional<bool> painted = paint_colr_v1_glyph(face, glyph, painter);
        if (!painted) {
            if (auto base = find_base_glyph(colr, glyph)) painted = paint_v0(colr, *base, painter);
        }
        if (painted && *painted && !painter.layers().empty()) return ColoredGlyph{painter.take_layers()};
    }
    if (auto image = bitmap_glyph_image(face, glyph, wanted_size)) return ColoredGlyph{std::move(*image)};
    return std::nullopt;
}

}  // namespace text_engine
