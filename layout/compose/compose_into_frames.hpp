#pragma once

#include <optional>
#include <span>
#include <vector>

#include "layout/compose/composition_cache.hpp"
#include "layout/model/document.hpp"

namespace layout::compose {

// Composes one story into the frames of its chain through the story's cache entry, aligns frame columns
// vertically and gathers lines, tables, placements, texts, footnote references and inline objects. The
// chain frames' text paths are left out. `chain_serial`, when not 0, names the placement order the chain
// came from: the frames the entry built from the same one are taken without reading the chain.
void compose_into_frames(ComposedStory& out, LayoutContext& context, const model::Document& document,
                         const CompositionJob& job, const model::Story& story,
                         std::optional<std::uint64_t> template_page, std::span<const ChainFrameRef> chain,
                         const std::vector<double>& reservations, std::uint64_t chain_serial = 0);

// The largest frame index of any line or table fragment; none when there is none.
std::optional<std::uint64_t> last_content_frame(const base::CowVector<BlockResult>& blocks);

// Per column region of the frame, the lowest content bottom below the region's top, summed.
double column_content_height(const std::vector<text_engine::ColumnRect>& regions, std::uint64_t frame,
                             const base::CowVector<BlockResult>& blocks);

// The bottoms of a block's content in one frame and column region.
std::vector<double> column_line_bottoms(const BlockResult& block, std::uint64_t frame,
                                        const text_engine::ColumnRect& region);

// The item's transform becomes `map` after its old one; a group's descendants move with it.
void transform_item(model::Item& item, const geometry::Affine& map);

}  // namespace layout::compose
