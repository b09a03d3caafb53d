#pragma once

#include <vector>

#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"
#include "text_engine/layout_records.hpp"

namespace layout::compose {

// The text-engine description of every frame of a chain, in frame-local coordinates, with the wrap
// outlines of the other items on each frame's page and the footnote space taken off the bottom.
// One entry per pair of chain frame and item (the shorter list decides).
std::vector<text_engine::Frame> build_frames(const model::Document& document,
                                             const std::vector<ChainFrame>& chain,
                                             const std::vector<const model::Item*>& items,
                                             const std::vector<double>& footnote_reservations);

}  // namespace layout::compose
