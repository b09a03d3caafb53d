#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "geometry/affine.hpp"
#include "layout/scene/raster_cache.hpp"

namespace layout::scene {

// The glyph outlines and masks a thread's renders have taken from the shared cache: it reads the cache,
// and counts a use of what it keeps, once per glyph rather than once per glyph drawn, so renders side by
// side do not queue on the cache's locks.
class RenderGlyphs {
  public:
    const GlyphOutline* outline(RasterCache& cache, std::uint64_t font, std::uint32_t glyph);
    void keep_outline(std::uint64_t font, std::uint32_t glyph, SharedOutline outline);
    const GlyphMask* mask(RasterCache& cache, std::uint64_t font, std::uint32_t glyph,
                          const geometry::Affine& linear, std::uint8_t phase, bool& found);
    void keep_mask(std::uint64_t font, std::uint32_t glyph, const geometry::Affine& linear,
                   std::uint8_t phase, SharedGlyphMask mask);

    std::size_t kept() const { return outlines_.size() + masks_.size(); }
    void clear();
    // Lets go of what was only held for the renders under way, the glyphs it keeps no word for.
    void let_go_held() { held_.clear(); }

  private:
    // A glyph, its phase and its matrix's linear part in one word, the linear part as its place among
    // those met: a thread keeps a thousand or more, and a word is a quarter of their memory. None for
    // what does not fit; such a glyph is looked up in the shared cache each time.
    std::optional<std::uint64_t> key(std::uint64_t font, std::uint32_t glyph, std::uint8_t phase,
                                     const geometry::Affine* linear);

    std::vector<std::array<double, 4>> linears_;
    std::size_t last_linear_ = 0;
    std::unordered_map<std::uint64_t, SharedOutline> outlines_;
    std::unordered_map<std::uint64_t, SharedGlyphMask> masks_;
    std::vector<std::shared_ptr<const void>> held_;
};

}  // namespace layout::scene
