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
// and only a large area is drawn in parts.
enum class RepairWait : std::uint8_t { none, alone, beside_others };

// The tile as `render_canvas_tile` draws it, made from `base` (an earlier rendering, as words) by drawing
// again only the whole pixels under `areas` (tile pixels): for a tile that differs from it only there.
// Drawn into `buffer`'s memory, when it has room; when it comes out as `base`, nothing is copied and it
// says so. `wait`: how the caller waits for the tile; what is done in parts is done on the calling thread's
// task arena.
std::optional<TilePixels> redraw_canvas_tile(const TileSource& source, const TileRequest& request,
                                             std::span<const std::uint32_t> base, std::span<const Rect> areas,
                                             const std::function<bool()>& is_cancelled,
                                             RepairBuffer buffer = {}, RepairWait wait = RepairWait::none);

}  // namespace layout::scene
