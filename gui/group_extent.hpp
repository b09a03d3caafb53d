#pragma once

#include <cstddef>
#include <optional>

#include "gui/scene.hpp"

typedef struct _cairo_font_options cairo_font_options_t;

namespace gui {

// Whole device pixels, [x1, x2) × [y1, y2).
struct PixelRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool empty() const { return x2 <= x1 || y2 <= y1; }
};

// The index of the PopOpacity that closes the group opened at `push`, or the end of the scene.
std::size_t group_end(const Scene& scene, std::size_t push);

// Every pixel the primitives of the group opened at `push` can touch, with room for antialiasing
// and filters; nothing when one of them cannot be bounded (text in a colour font, a coordinate
// that is not finite), and then the group must cover the whole frame.
std::optional<PixelRect> group_extent(const Scene& scene, std::size_t push, GlyphMasks& glyphs,
                                      const cairo_font_options_t* options);

}  // namespace gui
