#include "canvas/pool/glyph_run_changes.hpp"

#include <cmath>
#include <cstdint>
#include <optional>

#include "layout/scene/glyph_ink.hpp"
#include "layout/scene/scene_rasterizer.hpp"

namespace canvas::pool {

namespace {

using geometry::Rect;
using layout::scene::GlyphRunNode;
using layout::scene::SceneGlyph;

// Moved less than this across, a glyph counts as nudged: a float's error on a justified line is far less.
constexpr double kMostNudge = 1.0 / 64.0;
// The render leaves out a glyph whose origin is four ems or more from what it draws: a nudged glyph's ink
// stays well within that, so the nudge cannot take it in or out.
constexpr double kNudgedInkReach = 3.5;

bool same_glyph(const SceneGlyph& a, const SceneGlyph& b) {
    return a.glyph == b.glyph && a.x == b.x && a.y == b.y && (a.text_size == 0) == (b.text_size == 0);
}

bool nudged(const SceneGlyph& a, const SceneGlyph& b) {
    return a.glyph == b.glyph && a.y == b.y && (a.text_size == 0) == (b.text_size == 0) &&
           std::abs(double(a.x) - double(b.x)) <= kMostNudge;
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

struct Pair {
    const GlyphRunNode& a;
    const GlyphRunNode& b;
    const geometry::Affine& to_plane;  // run space to the plane
    layout::scene::GlyphInk& ink;      // of `a`
    Rect a_box, b_box;                 // what the renders cull each run by
};

// Glyph `i` of the one run and `j` of the other, nudged: kept as such when the nudge can show only as a
// mask landing on another quarter pixel. The render culls the run by its box and a glyph by its reach,
// so the ink must lie within both on either side. Otherwise its ink counts.
void add_nudged(const Pair& p, std::size_t i, std::size_t j, RunChanges& out) {
    const auto ink = p.ink.box(i, i + 1);
    if (!ink) return;  // draws nothing
    const SceneGlyph& g = p.a.glyphs[i];
    const SceneGlyph& h = p.b.glyphs[j];
    const Rect moved = ink->translated({double(h.x) - double(g.x), 0.0});
    const Rect both = ink->united(moved);
    const double reach = kNudgedInkReach * p.a.font_size;
    const bool kept_whole = inside(both, p.a_box) && inside(both, p.b_box) && both.x0 > g.x - reach &&
                            both.x1 < g.x + reach && both.x0 > h.x - reach && both.x1 < h.x + reach;
    if (!kept_whole || p.a.transform.b != 0.0 || p.a.transform.c != 0.0) {
        out.boxes.push_back(p.to_plane.apply(both));
        return;
    }
    out.nudged.push_back({p.to_plane.apply(both), p.to_plane, g.x, h.x, g.y});
}

}  // namespace

bool add_run_changes(const GlyphRunNode& a, const GlyphRunNode& b, const geometry::Affine& to_plane,
                     layout::scene::RasterCache& cache, std::size_t& glyphs_left, RunChanges& out) {
    if (a.font != b.font || a.color != b.color || a.transform != b.transform || a.font_size != b.font_size ||
        a.horizontal_scale != b.horizontal_scale || a.glyphs.empty() || b.glyphs.empty() ||
        !layout::scene::ink_bounded(a))
        return false;
    const std::size_t na = a.glyphs.size(), nb = b.glyphs.size();
    // Alike or nudged from either end; between, the glyphs differ.
    std::size_t first = 0;
    while (first < na && first < nb && nudged(a.glyphs[first], b.glyphs[first])) ++first;
    std::size_t last = 0;
    while (last < na - first && last < nb - first && nudged(a.glyphs[na - 1 - last], b.glyphs[nb - 1 - last]))
        ++last;
    std::size_t looked_up = (na - first - last) + (nb - first - last);
    for (std::size_t i = 0; i < first; ++i) looked_up += !same_glyph(a.glyphs[i], b.glyphs[i]);
    for (std::size_t k = 0; k < last; ++k)
        looked_up += !same_glyph(a.glyphs[na - 1 - k], b.glyphs[nb - 1 - k]);
    if (looked_up > glyphs_left) return false;
    glyphs_left -= looked_up;
    const std::uint64_t font = cache.font_key(a.font);
    layout::scene::GlyphInk ink_a(a, cache, font), ink_b(b, cache, font);
    const Pair pair{
        a, b, to_plane, ink_a, *layout::scene::glyph_run_box(a), *layout::scene::glyph_run_box(b)};
    for (std::size_t i = 0; i < first; ++i)
        if (!same_glyph(a.glyphs[i], b.glyphs[i])) add_nudged(pair, i, i, out);
    for (std::size_t k = 0; k < last; ++k)
        if (!same_glyph(a.glyphs[na - 1 - k], b.glyphs[nb - 1 - k]))
            add_nudged(pair, na - 1 - k, nb - 1 - k, out);
    if (const auto ink = ink_a.box(first, na - last)) out.boxes.push_back(to_plane.apply(*ink));
    if (const auto ink = ink_b.box(first, nb - last)) out.boxes.push_back(to_plane.apply(*ink));
    return true;
}

}  // namespace canvas::pool
