#include "canvas/pool/tile_repair.hpp"

#include <algorithm>
#include <utility>

#include "canvas/pool/tile_buffers.hpp"
#include "layout/scene/tile_redraw.hpp"

namespace canvas::pool {

std::optional<layout::scene::TilePixels> RepairingTileRenderer::render(
    const TileRequest& request, const std::function<bool()>& is_cancelled) const {
    return draw(request, is_cancelled, layout::scene::RepairWait::none);
}

std::optional<layout::scene::TilePixels> RepairingTileRenderer::render_for_frame(
    const TileRequest& request, layout::scene::RepairWait wait) const {
    return draw(request, {}, wait);
}

std::optional<RepairingTileRenderer::Planned> RepairingTileRenderer::planned(
    const TileRequest& request) const {
    const std::uint32_t size = request.tile.size;
    std::lock_guard lock(mutex_);
    const auto found = repairs_.find(request.key);
    if (found == repairs_.end() || !found->second.image ||
        !std::cmp_equal(found->second.image->width, size) ||
        !std::cmp_equal(found->second.image->height, size))
        return std::nullopt;
    Planned plan{found->second.image, {}, found->second.moved, found->second.above, found->second.below};
    plan.areas.reserve(found->second.areas.size());
    // With a pixel round each: a glyph's mask may land a fraction of one off its outline's box.
    for (const geometry::Rect& area : found->second.areas)
        plan.areas.push_back(request.tile.transform.apply(area).inflated(1.0));
    return plan;
}

layout::scene::EarlierNeighbours RepairingTileRenderer::Planned::neighbours() const {
    const auto pixels_of = [&](const TileImage& image) {
        return image && image->width == base->width && image->height == base->height
                   ? std::span<const std::uint32_t>(image->pixels)
                   : std::span<const std::uint32_t>();
    };
    return {pixels_of(above), pixels_of(below)};
}

double RepairingTileRenderer::pixels_to_draw(const TileRequest& request) const {
    const double whole = static_cast<double>(request.tile.size) * request.tile.size;
    const auto plan = planned(request);
    return plan ? std::min(whole, layout::scene::redrawn_pixels(request.tile, plan->areas, plan->moved,
                                                                plan->neighbours()))
                : whole;
}

std::optional<layout::scene::TilePixels> RepairingTileRenderer::draw(
    const TileRequest& request, const std::function<bool()>& is_cancelled,
    layout::scene::RepairWait wait) const {
    const std::uint32_t size = request.tile.size;
    auto plan = planned(request);
    if (!plan) return drawn_->render(request, is_cancelled);
    const TileImage& base = plan->base;
    // Asked once, before a buffer is taken: a repair is a few lines, and one given up half way would let
    // go of the buffer holding an earlier rendering, which the tile's next repair asks for.
    if (is_cancelled && is_cancelled()) return std::nullopt;
    layout::scene::RepairBuffer buffer;
    std::weak_ptr<const gui::Image> held;
    if (buffers_) {
        if (auto earlier = buffers_->take_earlier(*base)) {
            buffer = std::move(earlier->buffer);
            held = std::move(earlier->held);
        } else
            buffer.pixels = buffers_->take(std::size_t{size} * size);
    }
    auto tile =
        layout::scene::redraw_canvas_tile(drawn_->source(), request.tile, base->pixels, plan->areas, {},
                                          std::move(buffer), wait, plan->moved, plan->neighbours());
    if (tile && tile->same_as_base) {
        // The tile keeps its base, and the buffer still holds what it held: its next repair asks for it.
        if (buffers_) buffers_->give(std::move(tile->pixels), std::move(held));
        tile->pixels = {};
    }
    return tile;
}

TileImage RepairingTileRenderer::base_of(const TileKey& key) const {
    std::lock_guard lock(mutex_);
    const auto found = repairs_.find(key);
    return found == repairs_.end() ? nullptr : found->second.image;
}

void RepairingTileRenderer::let_go_of_bases() const {
    TileRepairs spent;
    {
        std::lock_guard lock(mutex_);
        spent.swap(repairs_);
    }
}

TileImage base_of(const TileRenderer& renderer, const TileKey& key) {
    const auto* repairing = dynamic_cast<const RepairingTileRenderer*>(&renderer);
    return repairing != nullptr ? repairing->base_of(key) : nullptr;
}

const SourceTileRenderer* source_renderer(const TileRenderer* renderer) {
    if (const auto* repairing = dynamic_cast<const RepairingTileRenderer*>(renderer))
        return &repairing->drawn();
    return dynamic_cast<const SourceTileRenderer*>(renderer);
}

}  // namespace canvas::pool
