#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "canvas/view/tile_canvas.hpp"

namespace canvas::view {

// The tiles a frame of the canvas asks for: those in view, nearest the centre first, then the ring
// around them and the coarser level, kept ready for a scroll or a zoom out.
struct FrameKeys {
    std::optional<TileRange> range;
    std::int32_t level = 0;
    std::vector<TileKey> visible;
    std::vector<TileKey> later;
};

FrameKeys frame_keys(const TileCanvas& canvas);

// Every key is cached with the canvas's generation.
bool all_current(const TileCanvas& canvas, std::span<const TileKey> keys);

// Starts jobs for the keys, in order, that are neither current nor rendering: at most `most`, and
// no more than the canvas's limit in flight.
void start_tile_jobs(TileCanvas& canvas, std::span<const TileKey> keys, std::size_t most);

// The later tiles are drawn only once those in view are current, and a few at a time (an eighth of
// the in-flight limit, one at least), so that the tiles of the next edit always find a thread.
void start_later_tile_jobs(TileCanvas& canvas, const FrameKeys& keys);

// Lets go of the tiles more than half a view away from the view, at every level, and of those of another
// rotation: a trip through a long document would otherwise keep every page it passed, up to the budget.
void drop_far_tiles(TileCanvas& canvas);

// Lets go of the tiles two levels or more finer than the view's: a zoom in and out again would otherwise
// keep every tile it passed, up to the budget. Called once the view's own tiles are all in.
void drop_finer_levels(TileCanvas& canvas);

}  // namespace canvas::view
