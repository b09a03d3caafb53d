#include "layout/scene/glyph_masks.hpp"

#include <cairo.h>

#include <cmath>

namespace layout::scene {

using namespace geometry;

namespace {

// Past this the double arithmetic of the phase would lose the quarter pixel.
constexpr double kMostOrigin = 1e9;

Rect mapped_box(const Rect& r, const Affine& m) {
    Rect box = Rect::from_point(m.apply(r.top_left()));
    box = box.including(m.apply(r.top_right()));
    box = box.including(m.apply(r.bottom_right()));
    return box.including(m.apply(r.bottom_left()));
}

}  // namespace

std::optional<MaskPlacement> mask_placement(const Affine& glyph, const Rect& device_box) {
    if (!(device_box.x1 - device_box.x0 <= kMostMaskSide) ||
        !(device_box.y1 - device_box.y0 <= kMostMaskSide))
        return std::nullopt;
    if (!(std::fabs(glyph.e) < kMostOrigin) || !(std::fabs(glyph.f) < kMostOrigin)) return std::nullopt;
    const double qx = std::floor(glyph.e * kMaskPhases + 0.5);
    const double qy = std::floor(glyph.f * kMaskPhases + 0.5);
    const double ix = std::floor(qx / kMaskPhases);
    const double iy = std::floor(qy / kMaskPhases);
    const auto px = static_cast<int>(qx - ix * kMaskPhases);
    const auto py = static_cast<int>(qy - iy * kMaskPhases);
    MaskPlacement out;
    out.x = static_cast<std::int64_t>(ix);
    out.y = static_cast<std::int64_t>(iy);
    out.phase = static_cast<std::uint8_t>(px * kMaskPhases + py);
    out.phased = Affine{glyph.a,
                        glyph.b,
                        glyph.c,
                        glyph.d,
                        static_cast<double>(px) / kMaskPhases,
                        static_cast<double>(py) / kMaskPhases};
    return out;
}

SharedGlyphMask render_glyph_mask(const GlyphOutline& outline, const Affine& phased) {
    if (outline.path.empty() || !outline.bounds) return nullptr;
    const Rect box = mapped_box(*outline.bounds, phased);
    if (!std::isfinite(box.x0) || !std::isfinite(box.y0) || !std::isfinite(box.x1) || !std::isfinite(box.y1))
        return nullptr;
    // One spare pixel each side takes the antialiased edge.
    const auto x0 = static_cast<std::int32_t>(std::floor(box.x0)) - 1;
    const auto y0 = static_cast<std::int32_t>(std::floor(box.y0)) - 1;
    const auto x1 = static_cast<std::int32_t>(std::ceil(box.x1)) + 1;
    const auto y1 = static_cast<std::int32_t>(std::ceil(box.y1)) + 1;
    auto mask = std::make_shared<GlyphMask>();
    mask->x = x0;
    mask->y = y0;
    mask->width = x1 - x0;
    mask->height = y1 - y0;
    mask->stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, mask->width);
    if (mask->width <= 0 || mask->height <= 0 || mask->stride <= 0) return nullptr;
    mask->coverage.assign(static_cast<std::size_t>(mask->stride) * static_cast<std::size_t>(mask->height), 0);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(mask->coverage.data(), CAIRO_FORMAT_A8,
                                                                   mask->width, mask->height, mask->stride);
    cairo_t* cr = cairo_create(surface);
    const Affine placed = Affine::translate(-x0, -y0) * phased;
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, placed.a, placed.b, placed.c, placed.d, placed.e, placed.f);
    cairo_set_matrix(cr, &matrix);
    cairo_new_path(cr);
    for (const PathElement& element : outline.path) {
        if (const auto* m = std::get_if<MoveTo>(&element)) {
            cairo_move_to(cr, m->to.x, m->to.y);
        } else if (const auto* l = std::get_if<LineTo>(&element)) {
            cairo_line_to(cr, l->to.x, l->to.y);
        } else if (const auto* c = std::get_if<CurveTo>(&element)) {
            cairo_curve_to(cr, c->control1.x, c->control1.y, c->control2.x, c->control2.y, c->to.x, c->to.y);
        } else if (std::holds_alternative<ClosePath>(element)) {
            cairo_close_path(cr);
        }
    }
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return mask;
}

}  // namespace layout::scene
