#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "layout/compose/composition_cache.hpp"
#include "layout/model/document.hpp"

namespace layout::compose {

// Expands every block and computes its key. A block that is unchanged since the last pass, with the
// same numbering before it and the same inputs, and that shows nothing page-dependent, takes its
// earlier expansion and key: both would come out the same. When the story shares all but a few chunks
// with the blocks last expanded, only the blocks between are looked at. The pass is the entry's own,
// kept until the next. With `first_on_all_cores`, a long story's first pass expands its blocks on all
// cores, as a batch job that composes a document once wants.
const ResolvedBlocks& resolve_blocks(const model::Document& document, const CompositionJob& job,
                                     const model::Story& story, StoryCacheEntry& entry,
                                     std::optional<std::uint64_t> template_page,
                                     const std::vector<ChainFrame>& chain, const VariableValues& values,
                                     bool first_on_all_cores = false);

}  // namespace layout::compose
