#pragma once

#include <optional>
#include <vector>

#include "layout/compose/composition_cache.hpp"
#include "layout/model/document.hpp"

namespace layout::compose {

// The chain frames of a story's threaded frames on the document's pages, in thread order, with their items.
// Frames that are on no page, hidden or not text frames are left out.
std::vector<ChainFrameRef> story_chain_frames(const model::Document& document, const model::Story& story);

// Lays one story into its chain: along the path of the first frame when it carries one, otherwise through
// the frames with the footnotes at their bottoms. A missing story or an empty chain gives an empty result
// with story id 0. `frames_serial`, when not 0, names the placement order the frames are: frames built
// from the same one are taken as they are, without comparing the chain.
ComposedStory compose_story(LayoutContext& context, const model::Document& document,
                            const CompositionJob& job, model::Id story,
                            std::optional<std::uint64_t> template_page,
                            const std::vector<ChainFrameRef>& frames, std::uint64_t frames_serial = 0);

}  // namespace layout::compose
