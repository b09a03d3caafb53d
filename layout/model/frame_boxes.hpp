#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "geometry/path.hpp"
#include "layout/model/ids.hpp"
#include "layout/model/insets.hpp"
#include "layout/model/item.hpp"

namespace layout::model {

// Where an item of a frame chain is: the page it is on (or is shown on) and the item itself.
struct FrameLookupEntry {
    std::uint64_t page = 0;
    const Item* item = nullptr;
};

// Built by the caller: every item on the pages with groups expanded, or the template items shown on one page.
using FrameLookup = std::unordered_map<Id, FrameLookupEntry>;

inline constexpr std::size_t kMostChainFrames = 20000;

// The frames of a chain that take text, in chain order: of the first 20000 ids, those found that are
// visible text frames.
std::vector<FrameLookupEntry> chain_text_frames(const FrameLookup& lookup, const std::vector<Id>& frames);

// The box text may fill: the bounds less the inset, never turned inside out (the far edge stays at least at
// the near one; a near edge that is not a number leaves the far edge as computed).
Rect content_rect(const Rect& bounds, const Insets& inset);

// How text runs along a frame's outline.
struct TextPathPlacement {
    geometry::Path outline;  // in page coordinates, reversed when flipped
    double start = 0.0;      // fraction of the length, 0..1
    double shift = 0.0;      // -1000..1000
};

// The outline of the frame's shape (its bounds when it has none), unrounded, through its transform.
TextPathPlacement text_path_placement(const Item& item, const PathText& path);

// Each subpath run the other way; closed subpaths stay closed.
geometry::Path reversed_path(const geometry::Path& path);

}  // namespace layout::model
