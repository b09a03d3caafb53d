#pragma once

#include <optional>
#include <vector>

#include "layout/compose/composition_cache.hpp"
#include "layout/model/document.hpp"

namespace layout::compose {

// The chain frames of a story's threaded frames on the document's pages, in thread order, with their items.
// Frames that are on no page are left out.
std::vector<ChainFrameRef> story_chain_frames(const model::Document& document, const model::Story& story);

// Lays one story into its chain. A missing story gives an empty result with story id 0.
ComposedStory compose_story(LayoutContext& context, const model::Document& document,
                            const CompositionJob& job, model::Id story,
                            std::optional<std::uint64_t> template_page, std::vector<ChainFrameRef> frames);

}  // namespace layout::compose
