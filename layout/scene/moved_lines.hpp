#pragma once

#include <cstddef>
#include <vector>

#include "layout/scene/scene.hpp"
#include "layout/scene/tile_redraw.hpp"

namespace layout::scene {

// How many nodes two lists of nodes begin with alike, and how many they end with.
struct SameEnds {
    std::size_t start = 0;
    std::size_t end = 0;
};

// The runs of lines that `after` draws as `before` did but moved whole down or up the page, a Return's,
// each with the box (page points) over which nothing else of either page draws near them, the paper
// under it white: a tile may copy those pixels from its earlier rendering. `same`: the pages' nodes
// alike at either end, found already. The placement is left unset.
std::vector<MovedLines> moved_lines(const PageScene& before, const PageScene& after, SameEnds same);

}  // namespace layout::scene
