#include "geometry/affine.hpp"

#include <cmath>

namespace geometry {

Affine Affine::rotate(double radians) {
    const double s = std::sin(radians);
    const double co = std::cos(radians);
    return {co, s, -s, co, 0.0, 0.0};
}

Rect Affine::apply(const Rect& r) const {
    return Rect::from_point(apply(r.top_left()))
        .including(apply(r.top_right()))
        .including(apply(r.bottom_right()))
        .including(apply(r.bottom_left()));
}

std::optional<Affine> Affine::inverse() const {
    const double det = determinant();
    if (det == 0.0 || !std::isfinite(det)) return std::nullopt;
    const double inv = 1.0 / det;
    Affine out{d * inv, -b * inv, -c * inv, a * inv, (c * f - d * e) * inv, (b * e - a * f) * inv};
    for (double v : {out.a, out.b, out.c, out.d, out.e, out.f}) {
        if (!std::isfinite(v)) return std::nullopt;
    }
    return out;
}

Affine operator*(const Affine& l, const Affine& r) {
    return {
        l.a * r.a + l.c * r.b, l.b * r.a + l.d * r.b,       l.a * r.c + l.c * r.d,
        l.b * r.c + l.d * r.d, l.a * r.e + l.c * r.f + l.e, l.b * r.e + l.d * r.f + l.f,
    };
}

}  // namespace geometry
