#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "geometry/affine.hpp"
#include "geometry/path.hpp"
#include "text_engine/font_handle.hpp"

namespace text_engine {

struct ForegroundColor {
    float alpha = 1.0f;  // the text's own colour with this alpha
    friend bool operator==(const ForegroundColor&, const ForegroundColor&) = default;
};
struct RgbaColor {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 1.0f;
    friend bool operator==(const RgbaColor&, const RgbaColor&) = default;
};
using LayerColor = std::variant<ForegroundColor, RgbaColor>;

struct LayerStop {
    float offset = 0.0f;  // 0..1
    LayerColor color;
};

struct SolidPaint {
    LayerColor color;
};
struct LinearPaint {
    std::vector<LayerStop> stops;
    geometry::Point p0;
    geometry::Point p1;
};
struct RadialPaint {
    std::vector<LayerStop> stops;
    geometry::Point c0;
    double r0 = 0.0;
    geometry::Point c1;
    double r1 = 0.0;
};
using LayerPaint = std::variant<SolidPaint, LinearPaint, RadialPaint>;

// One filled layer: clip in glyph space (font units, y up), paint in its own space mapped by transform.
struct ColorLayer {
    geometry::Path clip;
    LayerPaint paint;
    geometry::Affine transform;
};

// A PNG and its rectangle in font units, y up.
struct GlyphImage {
    std::shared_ptr<const std::vector<std::uint8_t>> png;
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
};

using ColoredGlyph = std::variant<std::vector<ColorLayer>, GlyphImage>;

// Brushes as a colour table reader hands them over: palette indices with alphas.
struct PaletteColor {
    std::uint16_t index = 0xFFFF;
    float alpha = 1.0f;
};
struct BrushStop {
    float offset = 0.0f;
    PaletteColor color;
};
struct SolidBrush {
    PaletteColor color;
};
struct LinearBrush {
    geometry::Point p0;
    geometry::Point p1;
    std::vector<BrushStop> stops;
};
struct RadialBrush {
    geometry::Point c0;
    double r0 = 0.0;
    geometry::Point c1;
    double r1 = 0.0;
    std::vector<BrushStop> stops;
};
struct SweepBrush {
    std::vector<BrushStop> stops;
};
using Brush = std::variant<SolidBrush, LinearBrush, RadialBrush, SweepBrush>;

struct PaletteEntry {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 1.0f;
};

// Builds the layer list of one colour glyph from the reader's paint calls.
class ColorLayerPainter {
  public:
    static constexpr std::size_t kMaxLayers = 4096;

    ColorLayerPainter(std::vector<PaletteEntry> palette, FontHandle font);

    void push_transform(const geometry::Affine& t);
    void pop_transform();
    void push_glyph_clip(std::uint32_t glyph);
    void push_box_clip(float x_min, float y_min, float x_max, float y_max);
    void pop_clip();
    void fill(const Brush& brush);
    void fill_glyph(std::uint32_t glyph, const std::optional<geometry::Affine>& brush_transform,
                    const Brush& brush);
    // Never handles the glyph, so the reader paints the referenced glyph in full.
    bool paint_cached_color_glyph(std::uint32_t) { return false; }
    // Composite modes are not represented: layers are drawn in order.
    void push_layer() {}
    void pop_layer() {}

    LayerColor resolve(const PaletteColor& color) const;
    std::vector<ColorLayer> take_layers() { return std::move(layers_); }
    const std::vector<ColorLayer>& layers() const { return layers_; }

  private:
    std::vector<PaletteEntry> palette_;
    std::vector<geometry::Affine> transforms_;
    std::vector<std::optional<geometry::Path>> clips_;  // nullopt is the no-clip marker
    std::vector<ColorLayer> layers_;
    FontHandle font_;
};

bool has_color_glyphs(const FontHandle& font);

// The colour form of a glyph: COLR layers, else a PNG from the bitmap strike nearest `wanted_size`
// pixels per em.
std::optional<ColoredGlyph> color_glyph_layers(const FontHandle& font, std::uint32_t glyph,
                                               float wanted_size);

// The first CPAL palette; empty when the table is absent or inconsistent.
std::vector<PaletteEntry> read_first_palette(Bytes cpal);

}  // namespace text_engine
