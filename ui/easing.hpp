#pragma once

namespace ui {

// The cubic Bézier timing curve through (0.2, 0) and (0, 1): progress clamped to 0..1, the curve's
// parameter found by 24 bisection steps on x, and y at the midpoint of the last interval.
float emphasized_ease(float progress);

}  // namespace ui
