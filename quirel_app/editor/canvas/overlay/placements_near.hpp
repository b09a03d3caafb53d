#pragma once

#include <cstddef>

#include "geometry/rect.hpp"
#include "layout/scene/page_placements.hpp"

namespace quirel_app::editor::canvas_edit {

// Calls `each` with every placement of the chunks whose box meets `box`, edges included: a chunk whose
// box misses it holds no page that meets it, so a book's far pages are passed over a chunk at a time.
template <class Each>
void for_placements_near(const layout::scene::PagePlacements& all, const geometry::Rect& box, Each&& each) {
    for (std::size_t c = 0; c < all.list().chunk_count(); ++c) {
        const layout::scene::PlacementChunk& chunk = all.chunks()[c];
        if (chunk.finite && !(chunk.box.x0 <= box.x1 && chunk.box.x1 >= box.x0 && chunk.box.y0 <= box.y1 &&
                              chunk.box.y1 >= box.y0))
            continue;
        for (const layout::scene::PagePlacement& p : all.list().chunk(c)) each(p);
    }
}

}  // namespace quirel_app::editor::canvas_edit
