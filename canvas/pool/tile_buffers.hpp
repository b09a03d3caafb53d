#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "gui/scene.hpp"
#include "layout/scene/tile_redraw.hpp"

namespace canvas::pool {

// The pixel buffers of tiles let go of, kept for the next repairs to draw into. An edit repairs a few
// tiles at every key: each would otherwise take a fresh megabyte or more from the system and fault
// every page of it in again, and the ones let go of would pile up until the allocator gives them back.
// Only as many are kept as repairs took lately: tiles let go of while none are repaired, on a scroll or a
// jump to another page, go back to the allocator. A buffer holding the image a live tile was repaired from
// is the one that tile's next repair asks for: other takes leave it, and it is kept before the rest. Those
// of tiles repaired in view come first: the render pool's jobs for tiles past the view, between the keys,
// otherwise pushed them out, and the next key's frame waited for a tile drawn into fresh memory.
class TileBuffers {
  public:
    // A tile's words at the largest tile side, five times over: a key repairs four tiles in view, one that
    // moves the lines below the caret up to six, whose sixth may take fresh memory rather than every key
    // keep a megabyte more.
    static constexpr std::size_t kMostBytes = std::size_t{5} * 512 * 512 * 4;

    explicit TileBuffers(std::size_t most_bytes = kMostBytes) : most_bytes_(most_bytes) {}

    // An empty buffer with room for `words`: one kept, when one is large enough (the smallest such),
    // else a new one.
    std::vector<std::uint32_t> take(std::size_t words);
    // The buffer of an image that `base` was repaired from, by one repair or a few in a row, still holding
    // that image's pixels, and the box of tile pixels in which they differ from `base`'s; none when no
    // such buffer is kept. A repair then copies only that box of `base`, not the whole tile.
    struct Earlier {
        layout::scene::RepairBuffer buffer;
        std::weak_ptr<const gui::Image> held;  // whose pixels it holds outside `buffer.stale`
    };
    std::optional<Earlier> take_earlier(const gui::Image& base);
    // Kept for a later take, when takes since the last kept one ask for it and all kept stay within the
    // bound, or when a live tile's repair will ask for it (others let go of first to make room); let go
    // of otherwise, its pages handed back to the system at once. `held`: the image whose pixels it still
    // holds, if any; `repaired_from`: what that image was repaired from, whose buffer its tile no longer
    // asks for.
    void give(std::vector<std::uint32_t> buffer, std::weak_ptr<const gui::Image> held = {},
              const std::weak_ptr<const gui::Image>& repaired_from = {});
    // A live image was repaired from `base`: its tile's next repair asks for base's buffer once base goes.
    // Under a ViewRepair, the tile is one in view.
    void repaired_from(const std::weak_ptr<const gui::Image>& base);
    // The next view repair starts from `bases`, the images its tiles show. A tile with no buffer kept that
    // holds an earlier rendering would copy its whole image, a megabyte, while the frame waits, into a buffer
    // whose pages fault in one by one if fresh: such a tile gets a buffer brought up to its image on another
    // thread meanwhile, each by a call of `make_one_ready`. Gives how many are to be made. Those the repair
    // does not take go when it ends: kept past it, they would be held through every key.
    std::size_t plan_ready(std::span<const std::shared_ptr<const gui::Image>> bases);
    // Makes one of the buffers planned; none once the view repair ended.
    void make_one_ready();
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
    struct Kept {
        std::vector<std::uint32_t> pixels;
        std::weak_ptr<const gui::Image> held;
    };
    // Who asks for a kept buffer, the least first: none; the next repair of a tile a render job repaired,
    // past the view; or that of a tile repaired in view, which the next key's frame waits for.
    enum class Asker { none, job, view };
    Asker asker(const std::weak_ptr<const gui::Image>& held) const;
    // The kept buffer a take of `words` gets, or the end: in a view repair any, those the fewest ask for
    // first; else those none asks for past the view's share, then those only a job asks for.
    std::vector<Kept>::iterator pick(std::size_t words);
    // A buffer made ready holding `base`'s pixels, waited for while it is being made; none when none is,
    // one planned that no thread began then left to the take.
    std::optional<Earlier> take_ready(const gui::Image& base);
    // Under the lock: a kept buffer of `words` or more that no tile of the view repair planned starts from,
    // the fewest ask for first; an empty one when there is none.
    std::vector<std::uint32_t> take_spare(std::size_t words);
    // Walks back through the repairs `base` was made by for a kept buffer holding an image it was made from,
    // given to `use` under the lock with the box of tile pixels in which the two differ; false for none.
    template <typename Use>
    bool walk_back(const gui::Image& base, const Use& use);
    // Makes room within the bound for `bytes` of a buffer `by` asks for, letting go of the oldest of those
    // the fewest ask for first, never of those a tile in view asks for to keep a job's; false, letting go
    // of none, when it cannot fit.
    bool make_room(std::size_t bytes, Asker by, std::vector<Kept>& dropped);
    // Under the lock: `buffer` kept, moved from, or left to be let go of, with those it pushed out.
    void keep(std::vector<std::uint32_t>& buffer, std::weak_ptr<const gui::Image> held,
              const std::weak_ptr<const gui::Image>& repaired_from, std::vector<Kept>& dropped);

    struct Wanted {
        std::size_t images = 0;  // live images repaired from it
        bool in_view = false;    // one of them repaired in view
    };

    mutable std::mutex mutex_;
    std::vector<Kept> kept_;  // the oldest first
    // Images live images were repaired from.
    std::map<std::weak_ptr<const gui::Image>, Wanted, std::owner_less<>> wanted_;
    std::size_t bytes_ = 0;
    std::size_t most_bytes_;
    std::size_t asked_ = 0;  // takes not yet answered by a buffer kept
    // For the next view repair: the images whose buffers are to be made, those being made, and those made.
    struct Ready {
        const gui::Image* base = nullptr;
        std::vector<std::uint32_t> pixels;
        std::weak_ptr<const gui::Image> held;
    };
    std::vector<std::shared_ptr<const gui::Image>> to_ready_;
    std::vector<const gui::Image*> readying_;
    std::vector<Ready> ready_;
    // What the kept buffers hold that the planned tiles' repairs start from.
    std::vector<std::weak_ptr<const gui::Image>> spoken_for_;
    bool planned_ = false;  // for a view repair still to come
    std::condition_variable made_ready_;
    bool in_view_ = false;
    std::size_t view_took_ = 0;  // buffers no repair asked for, by the view repair under way
    std::array<std::size_t, 8> view_took_lately_{};  // by the last view repairs, oldest first
};

// Has the buffers the next view repair from `bases` plans made on the process's task threads, while the
// frame is laid out before it.
void make_ready_for_view(const std::shared_ptr<TileBuffers>& buffers,
                         std::span<const std::shared_ptr<const gui::Image>> bases);

}  // namespace canvas::pool
