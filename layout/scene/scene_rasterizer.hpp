#pragma once

#include <cstdint>
#include <optional>

#include "geometry/affine.hpp"
#include "geometry/rect.hpp"
#include "layout/scene/raster_cache.hpp"
#include "layout/scene/render_glyphs.hpp"
#include "layout/scene/scene.hpp"

typedef struct _cairo cairo_t;

namespace layout::scene {

// What one render draws into.
struct RasterTarget {
    cairo_t* context = nullptr;
    RasterCache& cache;
    Rect device_bounds;  // (0, 0)–(width, height) in pixels; nodes outside are culled
    // Set when only this part of the output is drawn (clipped to it): nodes outside it are culled too.
    std::optional<Rect> drawn_area = std::nullopt;
    // This thread's glyphs, kept from its earlier renders with the cache.
    RasterCache::GlyphsLease lease = cache.lease_glyphs();
    RenderGlyphs& glyphs = lease.glyphs();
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
