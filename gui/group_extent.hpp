#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "gui/scene.hpp"

typedef struct _cairo_font_options cairo_font_options_t;

namespace gui {

// Whole device pixels, [x1, x2) × [y1, y2).
struct PixelRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool empty() const { return x2 <= x1 || y2 <= y1; }
    std::int64_t area() const { return empty() ? 0 : std::int64_t{x2 - x1} * (y2 - y1); }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The smallest rectangle holding both (an empty one adds nothing).
inline PixelRect unite(PixelRect a, PixelRect b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}
inline PixelRect intersect(PixelRect a, PixelRect b) {
    return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

// Every pixel one drawing primitive can touch, as group_extent() bounds them; an empty rectangle for
// clips and group markers.
std::optional<PixelRect> primitive_extent(const Primitive& primitive, GlyphMasks& glyphs,
                                          const cairo_font_options_t* options);

// The index of the PopOpacity that closes the group opened at `push`, or the end of the scene.
std::size_t group_end(const Scene& scene, std::size_t push);

// Every pixel the primitives of the group opened at `push` can touch, with room for antialiasing
// and filters; nothing when one of them cannot be bounded (text in a colour font, a coordinate
// that is not finite), and then the group must cover the whole frame.
std::optional<PixelRect> group_extent(const Scene& scene, std::size_t push, GlyphMasks& glyphs,
                                      const cairo_font_options_t* options);

}  // namespace gui
