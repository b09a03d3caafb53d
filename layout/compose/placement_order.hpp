#pragma once

#include <vector>

#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"
#include "layout/model/frame_boxes.hpp"

namespace layout::compose {

// Every item on the pages, groups expanded depth first, by id; the first item of an id stays.
model::FrameLookup page_item_lookup(const model::Document& document);

// The chain frames of a thread, in thread order: of the first 20000 ids, the visible text frames found,
// each with its content box (the bounds less the object style's text inset), transform, page, and the
// measured outline when its text runs along a path.
std::vector<ChainFrameRef> compose_placement_order(const model::FrameLookup& lookup,
                                                   const model::StyleList<model::ObjectStyle>& styles,
                                                   const std::vector<model::Id>& frames, bool from_template);

}  // namespace layout::compose
