#pragma once

#include "geometry/affine.hpp"
#include "geometry/rect.hpp"

namespace canvas::pool {

// A glyph drawn again a hair across from where it was, as a justified line's float sums leave the words
// after an edit: the same mask lands on the same pixels unless its origin crosses into another quarter
// pixel, which depends on the tile's scale and place.
struct NudgedGlyph {
    geometry::Rect box;    // the canvas plane it may draw in, at either place
    geometry::Affine run;  // its run's space to the canvas plane
    double x_before = 0, x_after = 0, y = 0;
};

// Whether a tile drawn under `tile` (canvas plane to its pixels) shows the glyph the same at both places:
// both from one mask at one pixel and phase. Near a phase's edge, where the render's own rounding may
// fall either way, it is taken to differ.
bool draws_alike(const NudgedGlyph& glyph, const geometry::Affine& tile);

}  // namespace canvas::pool
