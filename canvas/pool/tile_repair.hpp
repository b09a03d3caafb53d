#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "canvas/pool/tile_job.hpp"
#include "geometry/rect.hpp"
#include "layout/scene/tile_redraw.hpp"

namespace canvas::pool {

// An earlier rendering of a tile and where, on the canvas plane, the snapshot draws it otherwise; and the
// lines among those areas it draws as the earlier rendering shows them, moved, with the renderings of the
// same snapshot of the tiles just above and below where the lines came from them.
struct TileRepair {
    TileImage image;
    std::vector<geometry::Rect> areas;
    std::vector<layout::scene::MovedLines> moved = {};
    TileImage above = nullptr;
    TileImage below = nullptr;
};
using TileRepairs = std::unordered_map<TileKey, TileRepair, TileKeyHash>;

class TileBuffers;

// Renders as the snapshot's own renderer does, but a tile it holds a repair for starts from that
// earlier rendering and draws again only the repair's areas, into a buffer from `buffers` when given.
class RepairingTileRenderer final : public TileRenderer {
  public:
    RepairingTileRenderer(std::shared_ptr<const SourceTileRenderer> drawn, TileRepairs repairs,
                          std::shared_ptr<TileBuffers> buffers = nullptr)
        : drawn_(std::move(drawn)), repairs_(std::move(repairs)), buffers_(std::move(buffers)) {}
    std::optional<layout::scene::TilePixels> render(const TileRequest& request,
                                                    const std::function<bool()>& is_cancelled) const override;
    // As `render`, for the frame that waits for it: a large repair drawn in parts side by side.
    std::optional<layout::scene::TilePixels> render_for_frame(const TileRequest& request,
                                                              layout::scene::RepairWait wait) const;
    // The pixels a repair of the tile draws again, less those it copies from the earlier rendering; the
    // whole tile's for one it draws whole.
    double pixels_to_draw(const TileRequest& request) const;
    const SourceTileRenderer& drawn() const { return *drawn_; }
    // Read on the thread that installs snapshots, the one that lets go of them.
    const TileRepairs& repairs() const { return repairs_; }
    // The earlier rendering a repair of this tile starts from; none when it is drawn whole.
    TileImage base_of(const TileKey& key) const;
    // Once a later snapshot replaces this one, the tiles repaired from these renderings are on the canvas
    // or repaired by that snapshot: held here, their buffers would come back a key late, so that each
    // tile typed over needed a third. Jobs still drawing for this one draw such a tile whole.
    void let_go_of_bases() const;

  private:
    // What a repair of the tile starts from and draws again, in tile pixels; none for a tile drawn whole.
    struct Planned {
        TileImage base;
        std::vector<geometry::Rect> areas;
        std::vector<layout::scene::MovedLines> moved;
        TileImage above;
        TileImage below;
        layout::scene::EarlierNeighbours neighbours() const;
    };
    std::optional<Planned> planned(const TileRequest& request) const;
    std::optional<layout::scene::TilePixels> draw(const TileRequest& request,
                                                  const std::function<bool()>& is_cancelled,
                                                  layout::scene::RepairWait wait) const;
    std::shared_ptr<const SourceTileRenderer> drawn_;
    mutable std::mutex mutex_;  // over repairs_ between the render pool's jobs and let_go_of_bases
    mutable TileRepairs repairs_;
    std::shared_ptr<TileBuffers> buffers_;
};

// The snapshot's own renderer behind `renderer`, none for another kind.
const SourceTileRenderer* source_renderer(const TileRenderer* renderer);

// The earlier rendering `renderer` draws this tile from, when it repairs it.
TileImage base_of(const TileRenderer& renderer, const TileKey& key);

}  // namespace canvas::pool
