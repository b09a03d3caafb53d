#include "layout/scene/glyph_ink.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "layout/scene/render_glyphs.hpp"
#include "text_engine/color_glyphs.hpp"
#include "text_engine/glyph_outline.hpp"

namespace layout::scene {

bool ink_bounded(const GlyphRunNode& run) {
    return run.font && run.font->face && !text_engine::has_color_glyphs(run.font);
}

GlyphInk::GlyphInk(const GlyphRunNode& run, RasterCache& cache, std::uint64_t font)
    : run_(run), cache_(cache), lease_(cache.lease_glyphs()), font_(font) {}

std::optional<geometry::Rect> GlyphInk::box(std::size_t from, std::size_t to) {
    to = std::min(to, run_.glyphs.size());
    const double k = run_.font_size / std::max(run_.font->metrics.units_per_em, 1.0f);
    const double h = run_.horizontal_scale;
    const double t = run_.font->skew ? std::tan(*run_.font->skew * std::numbers::pi / 180.0) : 0.0;
    RenderGlyphs& glyphs = lease_.glyphs();
    std::optional<geometry::Rect> out;
    for (std::size_t i = from; i < to; ++i) {
        const SceneGlyph& glyph = run_.glyphs[i];
        if (glyph.glyph == 0 && glyph.text_size == 0) continue;
        const GlyphOutline* outline = glyphs.outline(cache_, font_, glyph.glyph);
        if (!outline) {
            // Read here, it is the renders' to use too.
            text_engine::PathPen pen;
            text_engine::draw_glyph_outline(*run_.font->face, glyph.glyph, pen);
            SharedOutline made = std::make_shared<const GlyphOutline>(make_glyph_outline(pen.take_path()));
            cache_.store_outline(font_, glyph.glyph, made);
            outline = made.get();
            glyphs.keep_outline(font_, glyph.glyph, std::move(made));
        }
        if (outline->path.empty() || !outline->bounds) continue;
        const geometry::Affine placed{h * k, 0.0, -t * k, -k, glyph.x, glyph.y};
        const geometry::Rect ink = placed.apply(*outline->bounds);
        out = out ? out->united(ink) : ink;
    }
    return out;
}

}  // namespace layout::scene
