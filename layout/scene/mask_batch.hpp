#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "geometry/rect.hpp"
#include "layout/scene/raster_cache.hpp"

namespace layout::scene {

// The glyph masks of one run, gathered into one coverage image and painted through once: cairo's setup
// for a mask costs many times the pixels of a small glyph. Coverage adds as painting the same colour
// mask after mask does, so the run looks as if its glyphs were painted one by one.
class MaskBatch {
  public:
    // The mask, which the caller keeps until the batch is painted, with its origin at whole pixel (x, y)
    // of the device.
    void add(const GlyphMask* mask, std::int64_t x, std::int64_t y);

    // Paints the current source through what was added, clipped to `within` (device pixels), and
    // empties the batch.
    void paint(cairo_t* cr, const geometry::Rect& within);

  private:
    struct Placed {
        const GlyphMask* mask = nullptr;
        std::int64_t x = 0;
        std::int64_t y = 0;
    };
    std::vector<Placed> placed_;
    std::vector<std::uint8_t> coverage_;
};

}  // namespace layout::scene
