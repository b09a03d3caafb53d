#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "geometry/affine.hpp"
#include "geometry/rect.hpp"
#include "layout/scene/raster_cache.hpp"
#include "layout/scene/scene.hpp"

typedef struct _cairo cairo_t;

namespace layout::scene {

// The glyph outlines and masks one render has taken from the shared cache: it reads the cache, and
// counts a use of what it keeps, once per glyph rather than once per glyph drawn, so renders side by side
// do not queue on the cache's locks.
class RenderGlyphs {
  public:
    const GlyphOutline* outline(RasterCache& cache, std::uint64_t font, std::uint32_t glyph);
    void keep_outline(std::uint64_t font, std::uint32_t glyph, SharedOutline outline);
    const GlyphMask* mask(RasterCache& cache, std::uint64_t font, std::uint32_t glyph, const Affine& linear,
                          std::uint8_t phase, bool& found);
    void keep_mask(std::uint64_t font, std::uint32_t glyph, const Affine& linear, std::uint8_t phase,
                   SharedGlyphMask mask);

  private:
    struct Key {
        std::uint64_t font;
        std::uint32_t glyph;
        std::uint8_t phase;
        double a, b, c, d;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    std::unordered_map<Key, SharedOutline, KeyHash> outlines_;
    std::unordered_map<Key, SharedGlyphMask, KeyHash> masks_;
};

// What one render draws into.
struct RasterTarget {
    cairo_t* context = nullptr;
    RasterCache& cache;
    Rect device_bounds;  // (0, 0)–(width, height) in pixels; nodes outside are culled
    // Set when only this part of the output is drawn (clipped to it): nodes outside it are culled too.
    std::optional<Rect> drawn_area = std::nullopt;
    RenderGlyphs glyphs = {};
};

// The box outside which the target's nodes are culled.
inline const Rect& cull_box(const RasterTarget& target) {
    return target.drawn_area ? *target.drawn_area : target.device_bounds;
}

// Groups nested this deep or deeper are left out with everything inside them.
inline constexpr int kMostGroupDepth = 33;

// The boxes outside which a node draws nothing, as the renders cull by them: a path's in page
// coordinates, a picture's before its placement, a glyph run's before its transform. None for a
// node that draws nothing.
std::optional<Rect> path_node_box(const PathNode& node);
Rect picture_node_box();
std::optional<Rect> glyph_run_box(const GlyphRunNode& node);

// Draws one node and everything below it under `transform` (scene to pixels).
void render_scene_tree(RasterTarget& target, const SceneNode& node, const Affine& transform, int depth);

// Makes the paint the target's current source, its geometry read under the current transform.
void scene_paint(RasterTarget& target, const ScenePaint& paint);

// The colour glyph size bucket for a size in pixels per em.
std::uint16_t color_glyph_bucket(double ppem);

}  // namespace layout::scene
