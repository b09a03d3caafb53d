#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "geometry/rect.hpp"
#include "layout/scene/raster_cache.hpp"
#include "layout/scene/scene.hpp"

namespace layout::scene {

// Whether every glyph of the run is drawn from its outline, so that GlyphInk bounds its ink. Colour
// glyphs are drawn from layers and pictures of their own and are not.
bool ink_bounded(const GlyphRunNode& run);

// What glyphs of one run (ink_bounded) may draw, in the run's space: their outlines' boxes placed as the
// rasteriser places them, the outlines looked up as a render on this thread does. A glyph's mask may
// land a fraction of a pixel off its outline; that is left to the caller, which knows the pixels.
class GlyphInk {
  public:
    // `font` is the cache's key for the run's face.
    GlyphInk(const GlyphRunNode& run, RasterCache& cache, std::uint64_t font);

    // Of glyphs [from, to); none when none of them draws.
    std::optional<geometry::Rect> box(std::size_t from, std::size_t to);

  private:
    const GlyphRunNode& run_;
    RasterCache& cache_;
    RasterCache::GlyphsLease lease_;
    std::uint64_t font_;
};

}  // namespace layout::scene
