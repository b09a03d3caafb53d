#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "gui/scene.hpp"
#include "layout/scene/tile_redraw.hpp"

namespace canvas::pool {

// The pixel buffers of tiles let go of, kept for the next repairs to draw into. An edit repairs a few
// tiles at every key: each would otherwise take a fresh megabyte or more from the system and fault
// every page of it in again, and the ones let go of would pile up until the allocator gives them back.
// Only as many are kept as repairs took lately: tiles let go of while none are repaired, on a scroll or a
// jump to another page, go back to the allocator.
class TileBuffers {
  public:
    // A tile's words at the largest tile side, six times over: a key that moves the lines below the caret
    // repairs four to six tiles in view.
    static constexpr std::size_t kMostBytes = std::size_t{6} * 512 * 512 * 4;

    explicit TileBuffers(std::size_t most_bytes = kMostBytes) : most_bytes_(most_bytes) {}

    // An empty buffer with room for `words`: one kept, when one is large enough (the smallest such),
    // else a new one.
    std::vector<std::uint32_t> take(std::size_t words);
    // The buffer of an image that `base` was repaired from, by one repair or a few in a row, still holding
    // that image's pixels, and the box of tile pixels in which they differ from `base`'s; none when no
    // such buffer is kept. A repair then copies only that box of `base`, not the whole tile.
    std::optional<layout::scene::RepairBuffer> take_earlier(const gui::Image& base);
    // Kept for a later take, when takes since the last kept one ask for it and all kept stay within the
    // bound; let go of otherwise. `held`: the image whose pixels it still holds, if any.
    void give(std::vector<std::uint32_t> buffer, std::weak_ptr<const gui::Image> held = {});
    // Lets every kept buffer go, and counts takes afresh: once repairs stop for a while, what they
    // would take is not worth holding.
    void give_back();
    // The capacity of the buffers kept, in bytes.
    std::size_t bytes_kept() const;

    // While one lives, takes are the repairs of the tiles in view, which the frame waits for. Other takes,
    // the render pool's after the frame, leave kept as many buffers as those repairs took lately: taken
    // by them, the next key's repairs would take fresh memory and fault every page of it in.
    class ViewRepair {
      public:
        explicit ViewRepair(TileBuffers& buffers);
        ~ViewRepair();
        ViewRepair(const ViewRepair&) = delete;
        ViewRepair& operator=(const ViewRepair&) = delete;

      private:
        TileBuffers& buffers_;
    };

  private:
    // Whether a take may have a kept buffer: always in a view repair, else only past the view's share.
    bool may_take() const;

    mutable std::mutex mutex_;
    struct Kept {
        std::vector<std::uint32_t> pixels;
        std::weak_ptr<const gui::Image> held;
    };
    std::vector<Kept> kept_;
    std::size_t bytes_ = 0;
    std::size_t most_bytes_;
    std::size_t asked_ = 0;  // takes not yet answered by a buffer kept
    bool in_view_ = false;
    std::size_t view_took_ = 0;                      // by the view repair under way
    std::array<std::size_t, 8> view_took_lately_{};  // by the last view repairs, oldest first
};

}  // namespace canvas::pool
