#include "layout/scene/mask_batch.hpp"

#include <algorithm>
#include <cmath>

namespace layout::scene {

namespace {

// A batch larger than this many pixels, a run spread far over the output, paints mask by mask.
constexpr std::int64_t kMostBatchPixels = std::int64_t{4} << 20;

// Coverage a over coverage b, rounded as the compositor rounds it.
std::uint8_t over(std::uint8_t a, std::uint8_t b) {
    const unsigned t = unsigned(b) * (255u - a) + 0x80u;
    return static_cast<std::uint8_t>(a + (((t >> 8) + t) >> 8));
}

void paint_one(cairo_t* cr, const GlyphMask& mask, std::int64_t x, std::int64_t y) {
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(const_cast<unsigned char*>(mask.coverage.data()), CAIRO_FORMAT_A8,
                                            mask.width, mask.height, mask.stride);
    cairo_mask_surface(cr, surface, static_cast<double>(x + mask.x), static_cast<double>(y + mask.y));
    cairo_surface_destroy(surface);
}

}  // namespace

void MaskBatch::add(const GlyphMask* mask, std::int64_t x, std::int64_t y) {
    if (mask && mask->width > 0 && mask->height > 0) placed_.push_back({mask, x, y});
}

void MaskBatch::paint(cairo_t* cr, const geometry::Rect& within) {
    if (placed_.empty()) return;
    std::int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    for (const Placed& p : placed_) {
        x0 = std::min(x0, p.x + p.mask->x);
        y0 = std::min(y0, p.y + p.mask->y);
        x1 = std::max(x1, p.x + p.mask->x + p.mask->width);
        y1 = std::max(y1, p.y + p.mask->y + p.mask->height);
    }
    x0 = std::max(x0, static_cast<std::int64_t>(std::floor(within.x0)));
    y0 = std::max(y0, static_cast<std::int64_t>(std::floor(within.y0)));
    x1 = std::min(x1, static_cast<std::int64_t>(std::ceil(within.x1)));
    y1 = std::min(y1, static_cast<std::int64_t>(std::ceil(within.y1)));
    cairo_identity_matrix(cr);
    if (x0 >= x1 || y0 >= y1) {
        placed_.clear();
        return;
    }
    const std::int64_t width = x1 - x0, height = y1 - y0;
    if (placed_.size() == 1 || width * height > kMostBatchPixels) {
        for (const Placed& p : placed_) paint_one(cr, *p.mask, p.x, p.y);
        placed_.clear();
        return;
    }
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, static_cast<int>(width));
    coverage_.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), 0);
    for (const Placed& p : placed_) {
        const GlyphMask& m = *p.mask;
        const std::int64_t left = p.x + m.x, top = p.y + m.y;
        const std::int64_t from_x = std::max(left, x0), to_x = std::min(left + m.width, x1);
        const std::int64_t from_y = std::max(top, y0), to_y = std::min(top + m.height, y1);
        for (std::int64_t y = from_y; y < to_y; ++y) {
            const std::uint8_t* src = m.coverage.data() + (y - top) * m.stride + (from_x - left);
            std::uint8_t* dst = coverage_.data() + (y - y0) * stride + (from_x - x0);
            for (std::int64_t x = from_x; x < to_x; ++x, ++src, ++dst)
                if (*src) *dst = over(*src, *dst);
        }
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        coverage_.data(), CAIRO_FORMAT_A8, static_cast<int>(width), static_cast<int>(height), stride);
    cairo_mask_surface(cr, surface, static_cast<double>(x0), static_cast<double>(y0));
    cairo_surface_destroy(surface);
    placed_.clear();
}

}  // namespace layout::scene
