#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "layout/model/item.hpp"
#include "layout/model/story.hpp"

namespace layout::model {

// The swatch id a reference is to name from now on; copying uses one that records each id and returns it.
using SwatchMapping = std::function<std::uint64_t(std::uint64_t)>;

// Maps the swatch references of a paint: a solid colour and every gradient stop.
void remap_paint_swatches(Paint& paint, const SwatchMapping& mapping);

// Maps the fill and stroke paints of the item and its descendants.
void remap_item_swatches(Item& item, const SwatchMapping& mapping);

// Maps the character paint of every run (also in table cells), the fill and stroke of every cell, and the
// paints of every item anchored in the text with its descendants. A character paint that no longer fits in
// 32 bits becomes the default text colour.
void remap_block_swatches(BlockList& blocks, const SwatchMapping& mapping);

// Calls the visitor with every item anchored in the blocks' text (also in table cells), in text order; the
// items' own descendants are the visitor's to reach.
void visit_anchored_items(BlockList& blocks, const std::function<void(Item&)>& visitor);

}  // namespace layout::model
