#pragma once

#include <cstddef>
#include <vector>

#include "canvas/pool/nudged_glyph.hpp"
#include "geometry/affine.hpp"
#include "geometry/rect.hpp"
#include "layout/scene/raster_cache.hpp"
#include "layout/scene/scene.hpp"

namespace canvas::pool {

// What a run changed in place may draw differently, on the canvas plane.
struct RunChanges {
    std::vector<geometry::Rect> boxes;  // glyphs' ink on either side
    std::vector<NudgedGlyph> nudged;    // glyphs moved a hair, their boxes as well
};

// For a run drawn alike but in some of its glyphs: only the ink of the glyphs that differ, from the first
// to the last, can change, and the glyphs only nudged may not change at all. Their outlines are looked up,
// no more than `glyphs_left` of them, taken from it. False when the runs differ otherwise or there are
// more glyphs: then whatever either run may draw counts.
bool add_run_changes(const layout::scene::GlyphRunNode& before, const layout::scene::GlyphRunNode& after,
                     const geometry::Affine& to_plane, layout::scene::RasterCache& cache,
                     std::size_t& glyphs_left, RunChanges& out);

}  // namespace canvas::pool
