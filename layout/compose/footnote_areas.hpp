#pragma once

#include <vector>

#include "layout/compose/composition_cache.hpp"
#include "layout/model/document.hpp"

namespace layout::compose {

// The footnotes of a composed story, set at the bottom of the frames that hold their references, with the
// space each frame must keep free for them (0 for frames without footnotes). References in overset text
// are left out.
struct FootnotePlacement {
    std::vector<FootnoteArea> areas;
    std::vector<double> reserved;  // one per chain frame
};

FootnotePlacement place_footnotes(LayoutContext& context, const model::Document& document,
                                  const ComposedStory& story);

}  // namespace layout::compose
