#include "gui/group_extent.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "gui/glyph_masks.hpp"

namespace gui {

namespace {

// The union of the boxes added, or nothing once one could not be bounded.
class Extent {
  public:
    // A box in device coordinates, widened by `margin` whole pixels.
    void add(float left, float top, float right, float bottom, float margin) {
        if (!bounded_) return;
        const float values[] = {left, top, right, bottom, margin};
        if (!std::all_of(std::begin(values), std::end(values), [](float v) { return std::isfinite(v); })) {
            bounded_ = false;
            return;
        }
        const auto whole = [](double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); };
        const PixelRect r{whole(std::floor(left - margin)), whole(std::floor(top - margin)),
                          whole(std::ceil(right + margin)), whole(std::ceil(bottom + margin))};
        rect_ = unite(rect_, r);
    }
    void add(const Bounds& b, float margin) { add(b.left(), b.top(), b.right(), b.bottom(), margin); }
    void unbounded() { bounded_ = false; }
    std::optional<PixelRect> result() const { return bounded_ ? std::optional(rect_) : std::nullopt; }

  private:
    PixelRect rect_;
    bool bounded_ = true;
};

// A picture scaled into its box spreads past it by its filter's reach, a source pixel or two.
void add_picture(Extent& extent, const Bounds& bounds, const Image* image) {
    if (!image || image->width <= 0 || image->height <= 0) {
        extent.unbounded();
        return;
    }
    const float scale = std::max({1.0f, bounds.size.width / static_cast<float>(image->width),
                                  bounds.size.height / static_cast<float>(image->height)});
    extent.add(bounds, 2 + 2 * std::ceil(scale));
}

void add_text(Extent& extent, const TextRun& run, GlyphMasks& glyphs, const cairo_font_options_t* options) {
    if (!run.face || !run.glyphs) return;
    // A colour font's glyphs have no mask to measure.
    if (!run.glyphs->empty() && !glyphs.monochrome(run.face, run.size, options)) {
        extent.unbounded();
        return;
    }
    for (const Glyph& glyph : *run.glyphs) {
        const GlyphMasks::Mask& mask = glyphs.mask(run.face, run.size, glyph.id, options);
        if (!mask.surface) continue;
        const float x = std::floor(run.origin.x + glyph.x) - static_cast<float>(mask.origin_x);
        const float y = std::floor(run.origin.y + glyph.y) - static_cast<float>(mask.origin_y);
        extent.add(x, y, x + static_cast<float>(cairo_image_surface_get_width(mask.surface)),
                   y + static_cast<float>(cairo_image_surface_get_height(mask.surface)), 1);
    }
}

}  // namespace

std::size_t group_end(const Scene& scene, std::size_t push) {
    int depth = 0;
    for (std::size_t i = push; i < scene.primitives.size(); ++i) {
        const Primitive& p = scene.primitives[i];
        if (std::holds_alternative<PushOpacity>(p)) ++depth;
        if (std::holds_alternative<PopOpacity>(p) && --depth == 0) return i;
    }
    return scene.primitives.size();
}

std::optional<PixelRect> primitive_extent(const Primitive& primitive, GlyphMasks& glyphs,
                                          const cairo_font_options_t* options) {
    Extent extent;
    std::visit(
        [&](const auto& p) {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, Quad>) {
                extent.add(p.bounds, 1);
            } else if constexpr (std::is_same_v<P, Shadow>) {
                const BoxShadow& s = p.shadow;
                const Bounds shape{
                    {p.bounds.origin.x - s.spread + s.offset.x, p.bounds.origin.y - s.spread + s.offset.y},
                    {p.bounds.size.width + 2 * s.spread, p.bounds.size.height + 2 * s.spread}};
                // The blurred mask reaches three sigmas (half the blur each) and a little more.
                extent.add(shape, std::ceil(std::max(s.blur, 0.0f) * 1.5f) + 4);
            } else if constexpr (std::is_same_v<P, TextRun>) {
                add_text(extent, p, glyphs, options);
            } else if constexpr (std::is_same_v<P, Underline>) {
                extent.add(p.origin.x, p.origin.y, p.origin.x + p.width, p.origin.y + p.thickness, 1);
            } else if constexpr (std::is_same_v<P, ImagePrimitive>) {
                add_picture(extent, p.bounds, p.image.get());
            } else if constexpr (std::is_same_v<P, MonochromePicture>) {
                add_picture(extent, p.bounds, p.mask.get());
            } else if constexpr (std::is_same_v<P, PathPrimitive>) {
                if (p.points.empty()) {
                    extent.unbounded();
                    return;
                }
                // Mitred joins reach up to ten half widths (cairo's miter limit) past a corner.
                const float reach = p.stroke_width ? 5 * std::fabs(*p.stroke_width) + 2 : 2;
                for (const Point& point : p.points) extent.add(point.x, point.y, point.x, point.y, reach);
            }
            // Clips only take pixels away, and groups are bounded by what they hold.
        },
        primitive);
    return extent.result();
}

std::optional<PixelRect> group_extent(const Scene& scene, std::size_t push, GlyphMasks& glyphs,
                                      const cairo_font_options_t* options) {
    PixelRect united;
    const std::size_t end = group_end(scene, push);
    for (std::size_t i = push + 1; i < end; ++i) {
        const auto extent = primitive_extent(scene.primitives[i], glyphs, options);
        if (!extent) return std::nullopt;
        united = unite(united, *extent);
    }
    return united;
}

}  // namespace gui
