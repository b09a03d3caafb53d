#pragma once

#include <cstdint>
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

// Whether two frames are alike in every field a frame's key reads, so that they key alike on one page.
bool same_frame(const text_engine::Frame& a, const text_engine::Frame& b);

// The key `frame_key` gives a frame of key `key` on page `from` once it lies on page `to`.
std::uint64_t frame_key_moved(std::uint64_t key, std::uint64_t from, std::uint64_t to);

}  // namespace layout::compose
