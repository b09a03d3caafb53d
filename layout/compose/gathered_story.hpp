#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "layout/compose/composition_cache.hpp"

namespace layout::compose {

// The content bottoms of a story's frames as gathered: from every block, or in place, as the entry keeps
// them, when only the frames in `changed` (none when empty) may differ from the last gathering's. A key
// in a long story changes the bottoms of a frame or two of thousands.
struct StoryBottoms {
    std::vector<double> gathered;
    const std::vector<double>* kept = nullptr;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> changed;  // first and last frame
    const std::vector<double>& bottoms() const { return kept ? *kept : gathered; }
};

// Gathers a story's lines, texts, block placements and tables from the entry's block results into `out`;
// gives the content bottoms of the frames of `chain`. When the frames are the ones of the last
// gathering, or `renumbered_from` is those and they differ only in their pages, only the results the
// flows changed since are read: a key typed in a long story changes a few of thousands, and a page added
// before some frames changes none.
StoryBottoms gather_story(ComposedStory& out, StoryCacheEntry& entry, std::size_t block_count,
                          const std::vector<ChainFrame>& chain, const std::shared_ptr<const BuiltFrames>& built,
                          const BuiltFrames* renumbered_from = nullptr);

}  // namespace layout::compose
