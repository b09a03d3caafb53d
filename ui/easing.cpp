#include "ui/easing.hpp"

#include <algorithm>

namespace ui {
namespace {
// One coordinate of a cubic Bézier from 0 to 1 with inner control values a and b.
float bezier(float t, float a, float b) {
    const float u = 1 - t;
    return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
}
}  // namespace

float emphasized_ease(float progress) {
    const float x = std::clamp(progress, 0.0f, 1.0f);
    float low = 0, high = 1;
    for (int i = 0; i < 24; ++i) {
        const float mid = (low + high) / 2;
        if (x > bezier(mid, 0.2f, 0)) {
            low = mid;
        } else {
            high = mid;
        }
    }
    return bezier((low + high) / 2, 0, 1);
}

}  // namespace ui
