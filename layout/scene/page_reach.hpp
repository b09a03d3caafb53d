#pragma once

#include "geometry/rect.hpp"
#include "layout/scene/scene.hpp"

namespace layout::scene {

struct PlacedPage;

// Where a page may draw, in its own points: its page when clipped to it. Otherwise, before it is drawn,
// its bleed box and 2,000 points round it, as far as anything on it is drawn at all.
Rect undrawn_reach(const PageScene& outline, bool clip_to_page);

// Where a drawn scene draws: its paper, its page's bleed box and its nodes' boxes, as a render culls them,
// with a point of room for rounding; the undrawn reach of `outline`, its page's, when they go past that.
Rect drawn_reach(const PageScene& scene, const PageScene& outline);

// The same for a placed page, in its own points: the drawn reach once its cell is drawn.
Rect page_reach(const PlacedPage& page, bool clip_to_page);

}  // namespace layout::scene
