#pragma once

#include <optional>
#include <span>
#include <vector>

#include "canvas/pool/nudged_glyph.hpp"
#include "geometry/rect.hpp"
#include "layout/scene/page_raster.hpp"
#include "layout/scene/tile_redraw.hpp"

namespace canvas::pool {

// Where on the canvas plane `after` may draw other pixels than `before`: boxes in document points,
// none when everything may differ. Changed pages whose reach meets one of `compared_over` are compared
// node by node (drawing their scenes now); the others count whole, as far as a render may draw them.
// With `moved`, the lines found moved whole on the pages compared are added to it: their boxes are among
// the areas, and a repair may copy them from the earlier rendering instead. With `nudged`, glyphs moved
// a hair are added to it in place of the areas: a tile tells by its scale whether they show.
std::optional<std::vector<geometry::Rect>> changed_areas(
    const layout::scene::TileSource& before, const layout::scene::TileSource& after,
    std::span<const geometry::Rect> compared_over, std::vector<layout::scene::MovedLines>* moved = nullptr,
    std::vector<NudgedGlyph>* nudged = nullptr);

// Starts drawing, on other threads, the new scenes `changed_areas` will compare going from `before` to a
// snapshot of `cells` (by page index) over `compared_over`, all but the first: they are drawn while the
// snapshot is made, and the caller draws the first itself.
void start_drawing_compared(const layout::scene::TileSource& before,
                            const base::CowVector<layout::scene::SharedPageSceneCell>& cells,
                            std::span<const geometry::Rect> compared_over);

}  // namespace canvas::pool
