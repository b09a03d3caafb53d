#include "canvas/handle_drag.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace canvas {

namespace {

constexpr double kScaleLimit = 50.0;
constexpr double kScaleFloor = 0.01;
constexpr double kSlantLimit = 5.67;  // about 80 degrees
constexpr double kScaleDeadZone = 2.0;

double scale_factor(double current, double start) {
    const double s = std::clamp(current / start, -kScaleLimit, kScaleLimit);
    if (std::abs(s) < kScaleFloor) return std::copysign(kScaleFloor, s);
    return s;
}

}  // namespace

geometry::Rect resize_rect_by_handle(const geometry::Rect& rect, std::uint8_t handle, bool keep_proportions,
                                     double x, double y) {
    geometry::Rect r = rect;
    switch (handle) {
        case 1:
            r.y0 = y;
            return geometry::Rect::from_corners({r.x0, r.y0}, {r.x1, r.y1});
        case 3:
            r.x1 = x;
            return geometry::Rect::from_corners({r.x0, r.y0}, {r.x1, r.y1});
        case 5:
            r.y1 = y;
            return geometry::Rect::from_corners({r.x0, r.y0}, {r.x1, r.y1});
        case 7:
            r.x0 = x;
            return geometry::Rect::from_corners({r.x0, r.y0}, {r.x1, r.y1});
        default:
            break;
    }
    const geometry::Point fixed = handle == 2   ? rect.bottom_left()
                                  : handle == 4 ? rect.top_left()
                                  : handle == 6 ? rect.top_right()
                                                : rect.bottom_right();
    geometry::Point moved{x, y};
    const double w = rect.width();
    const double h = rect.height();
    if (keep_proportions && w > 0.0 && h > 0.0) {
        const double ratio = w / h;
        const double dx = x - fixed.x;
        const double dy = y - fixed.y;
        const double width = std::max(std::abs(dx), std::abs(dy) * ratio);
        const double height = width / ratio;
        moved = {fixed.x + std::copysign(width, dx), fixed.y + std::copysign(height, dy)};
    }
    return geometry::Rect::from_corners(fixed, moved);
}

geometry::Affine handle_drag_transform(TransformMode mode, bool shift, geometry::Point pivot,
                                       geometry::Point start, geometry::Point pointer) {
    const geometry::Point s{start.x - pivot.x, start.y - pivot.y};
    const geometry::Point c{pointer.x - pivot.x, pointer.y - pivot.y};
    switch (mode) {
        case TransformMode::Turn: {
            double theta = std::atan2(c.y, c.x) - std::atan2(s.y, s.x);
            if (shift) {
                constexpr double step = std::numbers::pi / 12.0;
                theta = std::round(theta / step) * step;
            }
            return {std::cos(theta), std::sin(theta), -std::sin(theta), std::cos(theta), 0.0, 0.0};
        }
        case TransformMode::Slant: {
            const double k =
                std::clamp((pointer.x - start.x) / std::max(std::abs(s.y), 10.0), -kSlantLimit, kSlantLimit);
            return {1.0, 0.0, s.y < 0.0 ? -k : k, 1.0, 0.0, 0.0};
        }
        case TransformMode::Scale:
            break;
    }
    const bool flat_x = std::abs(s.x) < kScaleDeadZone;
    const double sx = flat_x ? 1.0 : scale_factor(c.x, s.x);
    if (std::abs(s.y) < kScaleDeadZone) return geometry::Affine::scale(sx, sx);
    const double sy = scale_factor(c.y, s.y);
    if (flat_x) return geometry::Affine::scale(sy, sy);
    if (shift) {
        const double u =
            std::clamp(std::hypot(c.x, c.y) / std::max(std::hypot(s.x, s.y), 1e-9), kScaleFloor, kScaleLimit);
        return geometry::Affine::scale(u, u);
    }
    return geometry::Affine::scale(sx, sy);
}

}  // namespace canvas
