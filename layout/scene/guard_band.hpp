#pragma once

#include "geometry/path.hpp"

namespace layout::scene {

// The rasteriser keeps device coordinates in 24.8 fixed point; geometry beyond this many pixels from the
// output is clipped before it gets there.
inline constexpr double kGuardBand = 1 << 20;

// The path's polygons (flattened within `tolerance`) clipped to `guard`; fills the same inside it under
// the non-zero rule.
geometry::Path clip_to_guard(const geometry::Path& device_path, const geometry::Rect& guard,
                             double tolerance);

}  // namespace layout::scene
