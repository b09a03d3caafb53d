#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "geometry/affine.hpp"
#include "geometry/rect.hpp"
#include "layout/scene/raster_cache.hpp"

namespace layout::scene {

using geometry::Affine;
using geometry::Rect;

// Glyph origins are placed to a quarter pixel each way: masks are made once per phase and reused for
// every glyph that lands on it, in place of scan-converting the outline again.
inline constexpr int kMaskPhases = 4;
// Glyphs larger than this many pixels a side are filled from their outlines each time.
inline constexpr double kMostMaskSide = 160.0;

// Where a glyph's mask goes: the whole pixel of its origin, the phase within it (0..15) and the glyph
// matrix with the origin moved to that phase.
struct MaskPlacement {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::uint8_t phase = 0;
    Affine phased;
};

// None when the glyph, whose outline covers `device_box` under `glyph`, is too large for a mask or lies
// too far out for whole-pixel arithmetic.
std::optional<MaskPlacement> mask_placement(const Affine& glyph, const Rect& device_box);

// The glyph's coverage under `phased` (font units to pixels around its origin); null when it covers no
// pixel.
SharedGlyphMask render_glyph_mask(const GlyphOutline& outline, const Affine& phased);

}  // namespace layout::scene
