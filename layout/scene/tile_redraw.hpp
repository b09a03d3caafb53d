#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "layout/scene/page_raster.hpp"

namespace layout::scene {

// Where a repair draws. With `stale`, `pixels` (a tile's worth) is the earlier rendering already but in
// that box of whole tile pixels, and only the box is copied from it; else the whole rendering is.
struct RepairBuffer {
    std::vector<std::uint32_t> pixels;
    std::optional<Rect> stale;
};

// How a caller waits for a repaired tile. Not at all: a render job, all on its own thread. Alone: the frame
// draws its tiles one by one while the other cores are idle, and a large area is drawn, and a large copy of
// the earlier rendering made, in parts side by side. Beside others: the frame draws its tiles side by side,
// and only a large area is drawn in parts, or a few boxes each on its own.
enum class RepairWait : std::uint8_t { none, alone, beside_others };

// Lines an edit moved whole up or down a page, a Return's: over `to` (canvas plane) the new snapshot
// draws what the earlier one drew `dy` points higher, and nothing else draws within reach in either.
// The runs were drawn at `baselines` (page points, before the move) under the page's `placement` and
// their own `transform`, a translation; none is wider or taller than `largest_em` points a glyph.
struct MovedLines {
    Rect to;
    double dy = 0.0;
    Point placement;
    Affine transform;
    std::vector<double> baselines;
    double largest_em = 0.0;
};

// The earlier renderings of the tiles just above and below one, as words, each under its transform moved a
// tile's side down or up; empty where not known. Lines moved across the tile's edge are copied from them.
struct EarlierNeighbours {
    std::span<const std::uint32_t> above;
    std::span<const std::uint32_t> below;
};

// The tile as `render_canvas_tile` draws it, made from `base` (an earlier rendering, as words) by drawing
// again only the whole pixels under `areas` (tile pixels): for a tile that differs from it only there.
// Drawn into `buffer`'s memory, when it has room; when it comes out as `base`, nothing is copied and it
// says so. `wait`: how the caller waits for the tile; what is done in parts is done on the calling thread's
// task arena. Pixels of `moved` are copied from `base` instead, where the tile's scale maps each glyph
// there onto the pixel and phase it had, a whole number of pixels away, or from `neighbours` where it had
// them there; the areas are drawn after them.
std::optional<TilePixels> redraw_canvas_tile(const TileSource& source, const TileRequest& request,
                                             std::span<const std::uint32_t> base, std::span<const Rect> areas,
                                             const std::function<bool()>& is_cancelled,
                                             RepairBuffer buffer = {}, RepairWait wait = RepairWait::none,
                                             std::span<const MovedLines> moved = {},
                                             EarlierNeighbours neighbours = {});

// The pixels `redraw_canvas_tile` draws again of a tile with these `areas` and `moved` lines: the areas'
// whole pixels less those it copies from the earlier rendering. What the repair costs.
double redrawn_pixels(const TileRequest& request, std::span<const Rect> areas,
                      std::span<const MovedLines> moved = {}, EarlierNeighbours neighbours = {});

}  // namespace layout::scene
