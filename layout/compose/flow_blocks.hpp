#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "layout/compose/composition_cache.hpp"
#include "layout/model/document.hpp"

namespace layout::compose {

struct FlowArguments {
    const model::Document* document = nullptr;
    const model::BlockList* blocks = nullptr;
    const std::vector<const ExpandedBlock*>* resolved = nullptr;  // never null entries
    const std::vector<std::uint64_t>* content_keys = nullptr;
    // Whether each block is a paragraph that keeps with the next; worked out from `resolved` when absent.
    const std::vector<char>* keeps = nullptr;
    // The blocks, in order, that end a run of paragraphs laid together: tables and paragraphs that ask to
    // start in a new column, frame or page. Found from `blocks` when absent.
    const std::vector<std::size_t>* run_breaks = nullptr;
    const std::vector<text_engine::Frame>* frames = nullptr;
    const std::vector<std::uint64_t>* frame_keys = nullptr;
    const std::vector<text_engine::ColumnRect>* regions = nullptr;
    // The frames' column regions with their shapes; made from `frames` when absent.
    const std::vector<text_engine::TextRegion>* text_regions = nullptr;
    // Where the plain regions alike the last one start in `text_regions`, when known with them.
    std::optional<std::size_t> uniform_from;
    const std::vector<ChainFrame>* chain = nullptr;
    std::string language = "en";
    bool may_defer = false;  // the flow may stop past the context's needed pages
    // The frames are those of the last flow, only on renumbered pages: its results still hold.
    bool pages_renumbered = false;
};

// The first of the plain regions at the end that are as wide as the last one, and where; old lines laid
// among them may move to another of them unbroken.
std::size_t uniform_regions_from(const std::vector<text_engine::TextRegion>& regions);

// Flows the story's blocks into the chain's regions from the cache's restart point on; false when nothing
// changed. Once a paragraph starts where it started before with an equal key, the cached rest is kept.
bool flow_blocks(LayoutContext& context, const FlowArguments& args, StoryCacheEntry& entry);

// One table laid out from `cursor`; appends its result to `results` and returns false when the regions
// ran out.
bool layout_table(LayoutContext& context, const FlowArguments& args, std::uint64_t block,
                  text_engine::LayoutCursor& cursor, const std::vector<text_engine::TextRegion>& regions,
                  std::vector<BlockResult>& results);

}  // namespace layout::compose
