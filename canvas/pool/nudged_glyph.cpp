#include "canvas/pool/nudged_glyph.hpp"

#include <algorithm>
#include <cmath>

#include "layout/scene/glyph_masks.hpp"

namespace canvas::pool {

namespace {

// Quarter pixels from a phase's edge within which the render's rounding is not trusted to match ours.
constexpr double kEdgeRoom = 1e-4;
// Origins past this many pixels out are left to whatever the render does with them.
constexpr double kFarthest = 1e7;

bool well_inside(double quarters) {
    const double cell = std::floor(quarters);
    return quarters - cell > kEdgeRoom && cell + 1.0 - quarters > kEdgeRoom;
}

}  // namespace

bool draws_alike(const NudgedGlyph& glyph, const geometry::Affine& tile) {
    const geometry::Affine r = tile * glyph.run;
    // Turned, the nudge may move it down as well.
    if (r.b != 0.0 || r.c != 0.0) return false;
    // Too large for a mask, a glyph is filled from its outline, and any nudge may show.
    const double wide = (glyph.box.x1 - glyph.box.x0) * std::abs(r.a) + 4.0;
    const double tall = (glyph.box.y1 - glyph.box.y0) * std::abs(r.d) + 4.0;
    if (!(wide < layout::scene::kMostMaskSide && tall < layout::scene::kMostMaskSide)) return false;
    // The mask's place as the rasteriser rounds it: to the nearest quarter pixel.
    const double before = (r.a * glyph.x_before + r.e) * layout::scene::kMaskPhases + 0.5;
    const double after = (r.a * glyph.x_after + r.e) * layout::scene::kMaskPhases + 0.5;
    if (!(std::abs(before) < kFarthest && std::abs(after) < kFarthest)) return false;
    return std::floor(before) == std::floor(after) && well_inside(before) && well_inside(after);
}

}  // namespace canvas::pool
