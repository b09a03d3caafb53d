#pragma once

#include <vector>

#include "layout/scene/scene.hpp"
#include "layout/scene/tile_redraw.hpp"

namespace layout::scene {

// The runs of lines that `after` draws as `before` did but moved whole down or up the page, a Return's,
// each with the box (page points) over which nothing else of either page draws near them, the paper
// under it white: a tile may copy those pixels from its earlier rendering. The placement is left unset.
std::vector<MovedLines> moved_lines(const PageScene& before, const PageScene& after);

}  // namespace layout::scene
