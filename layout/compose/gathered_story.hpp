#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "layout/compose/composition_cache.hpp"

namespace layout::compose {

// Gathers a story's lines, texts, block placements and tables from the entry's block results into `out`;
// gives the content bottoms of the frames of `chain`. When the frames are the ones of the last
// gathering, or `renumbered_from` is those and they differ only in their pages, only the results the
// flows changed since are read: a key typed in a long story changes a few of thousands, and a page added
// before some frames changes none.
std::vector<double> gather_story(ComposedStory& out, StoryCacheEntry& entry, std::size_t block_count,
                                 const std::vector<ChainFrame>& chain,
                                 const std::shared_ptr<const BuiltFrames>& built,
                                 const BuiltFrames* renumbered_from = nullptr);

}  // namespace layout::compose
