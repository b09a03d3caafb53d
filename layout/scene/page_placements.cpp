#include "layout/scene/page_placements.hpp"

#include <algorithm>
#include <cmath>

namespace layout::scene {

namespace {

PlacementChunk chunk_of(std::span<const PagePlacement> placements) {
    PlacementChunk out;
    bool first = true;
    for (const PagePlacement& p : placements) {
        out.finite = out.finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.width) &&
                     std::isfinite(p.height);
        const geometry::Rect box{std::min(p.x, p.x + p.width), std::min(p.y, p.y + p.height),
                                 std::max(p.x, p.x + p.width), std::max(p.y, p.y + p.height)};
        out.box = first ? box : out.box.united(box);
        out.lowest_page = first ? p.page_index : std::min(out.lowest_page, p.page_index);
        out.highest_page = first ? p.page_index : std::max(out.highest_page, p.page_index);
        first = false;
    }
    return out;
}

}  // namespace

PagePlacements::PagePlacements(std::vector<PagePlacement> placements) : list_(std::move(placements)) {
    auto chunks = std::make_shared<std::vector<PlacementChunk>>();
    chunks->reserve(list_.chunk_count());
    for (std::size_t c = 0; c < list_.chunk_count(); ++c) chunks->push_back(chunk_of(list_.chunk(c)));
    chunks_ = std::move(chunks);
}

std::span<const PlacementChunk> PagePlacements::chunks() const {
    if (!chunks_) return {};
    return *chunks_;
}

}  // namespace layout::scene
