#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "base/cow_vector.hpp"

#include "layout/scene/scene.hpp"

namespace layout::scene {

// Draws any page of one layout: the cells of its pages share one, so that a later layout taking a cell
// over hands it a pointer, not a function of its own.
class PageDrawer {
  public:
    virtual ~PageDrawer() = default;
    virtual PageScene draw(std::size_t page) const = 0;
};

using SharedPageDrawer = std::shared_ptr<const PageDrawer>;

// The drawer the undrawn cells of a run of layouts share: a layout that takes their cells over points the
// slot at its own inputs once, rather than each cell.
class PageDrawerSlot {
  public:
    explicit PageDrawerSlot(SharedPageDrawer drawer) : drawer_(std::move(drawer)) {}
    SharedPageDrawer drawer() const;
    void point_to(SharedPageDrawer drawer) const;

  private:
    mutable std::mutex mutex_;
    mutable SharedPageDrawer drawer_;
};

using SharedPageDrawerSlot = std::shared_ptr<const PageDrawerSlot>;

// A page's scene, drawn the first time it is read by whichever thread reads it first, so that a page
// no one looks at is never drawn. Its size and bleed box are known before it is drawn.
class PageSceneCell {
  public:
    // A serial counted for a cell of a batch, which only the batch's maker counts.
    class GivenSerial {
        friend void append_page_scene_cells(base::CowVector<std::shared_ptr<const PageSceneCell>>&,
                                            std::size_t, const std::function<PageScene(std::size_t)>&,
                                            const std::shared_ptr<const PageDrawerSlot>&);
        explicit GivenSerial(std::uint64_t serial) : serial(serial) {}
        std::uint64_t serial;
        friend class PageSceneCell;
    };
    // A scene already drawn.
    explicit PageSceneCell(SharedPageScene scene);
    // `outline` has the page's index, size and bleed box and no nodes; `draw` makes the whole scene.
    PageSceneCell(PageScene outline, std::function<PageScene()> draw);
    // The same, the scene made by `drawer` as page `outline.page_index`.
    PageSceneCell(PageScene outline, SharedPageDrawer drawer);
    // The same, drawn by whatever `slot` holds when it is first read.
    PageSceneCell(PageScene outline, SharedPageDrawerSlot slot);
    PageSceneCell(PageScene outline, SharedPageDrawerSlot slot, GivenSerial serial);

    const PageScene& outline() const { return outline_; }
    // Draws the scene on the first call; every later call gives the same one.
    const SharedPageScene& scene() const;
    // Whether `scene` has been read: it then costs nothing.
    bool drawn() const { return drawn_once_.load(std::memory_order_acquire); }
    // Where the drawn scene draws, in the page's points (see drawn_reach); only once drawn.
    const Rect& reach() const { return reach_; }
    // The scene when drawn; otherwise one drawn for this caller alone and not kept, for a reader that
    // looks at the page once, as its thumbnail does, so that pages no one shows hold no scene.
    SharedPageScene scene_unkept() const;
    // Tells this cell from every other one made in the process, even one at the same address.
    std::uint64_t serial() const { return serial_; }
    // Until the scene is drawn, draws it with `draw` instead: a later step that takes this cell over
    // hands it that step's inputs, which show the same page, so the earlier step's are let go.
    void draw_from(std::function<PageScene()> draw) const;
    void draw_from(SharedPageDrawer drawer) const;
    void draw_from(SharedPageDrawerSlot slot) const;
    // Until drawn, draws from what its slot holds now, whatever the slot is pointed at later.
    void hold_drawer() const;
    // The same, from `drawer`, which shows the page as the slot's does now.
    void hold_drawer(const SharedPageDrawer& drawer) const;
    // Until drawn, draws from `to` instead when it draws from one of `from` now.
    void move_off(std::span<const PageDrawerSlot* const> from, const SharedPageDrawerSlot& to) const;

  private:
    // Its own drawer, or else the slot's.
    SharedPageDrawer current_drawer() const;

    PageScene outline_;
    std::uint64_t serial_;
    mutable std::once_flag drawn_;
    mutable std::atomic<bool> drawn_once_{false};
    // Guards drawer_ and slot_, which draw_from may replace while another thread draws.
    mutable std::mutex draw_mutex_;
    mutable SharedPageDrawer drawer_;    // when set, draws the page instead of the slot's
    mutable SharedPageDrawerSlot slot_;  // none once drawn
    mutable SharedPageScene scene_;
    mutable Rect reach_;
};

using SharedPageSceneCell = std::shared_ptr<const PageSceneCell>;

// A cell drawn from `slot` or `drawer`, in memory that cells let go of before: after a Return a step
// makes a cell for each later page while the cells it replaces are freed on another thread, and fresh
// memory for them cost a page fault every few cells.
SharedPageSceneCell make_page_scene_cell(PageScene outline, SharedPageDrawerSlot slot);
SharedPageSceneCell make_page_scene_cell(PageScene outline, SharedPageDrawer drawer);
// Cells for `count` pages in a row, the i-th outlined by `outline(i)` and drawn from `slot`, added at the
// end of `cells`: after a Return a step makes one for every later page, so their memory is taken under
// one lock and their serials counted at once.
void append_page_scene_cells(base::CowVector<SharedPageSceneCell>& cells, std::size_t count,
                             const std::function<PageScene(std::size_t)>& outline,
                             const SharedPageDrawerSlot& slot);

// The cells of a step's pages that were drawn anew after an earlier step, set right off the window thread:
// the earlier step's cells keep drawing what they showed from the one drawer given for their age, and
// those taken over are moved off the earlier steps' slots to the new step's. Both showed those pages
// alike, so it does not matter when a drawing reads either; only their compositions are let go sooner.
class CellMove {
  public:
    // The earlier step's cells from page `from` on, which this step replaced: each draws from
    // `older` when its serial is at most `older_through`, otherwise from `drawer`.
    struct Replaced {
        base::CowVector<SharedPageSceneCell> cells;
        std::size_t from = 0;
        SharedPageDrawer older;
        std::uint64_t older_through = 0;
        SharedPageDrawer drawer;
    };
    CellMove(std::vector<std::weak_ptr<const PageDrawerSlot>> from, SharedPageDrawerSlot to)
        : from_(std::move(from)), to_(std::move(to)) {}
    // The slots a later step's cells may still draw from through this move: none once it is done.
    std::vector<std::weak_ptr<const PageDrawerSlot>> pending() const;
    // Lets `replaced` go, moves the undrawn cells among the first `end` of `cells`, then marks it done.
    void run(const Replaced& replaced, const base::CowVector<SharedPageSceneCell>& cells,
             std::size_t end) const;

  private:
    std::vector<std::weak_ptr<const PageDrawerSlot>> from_;
    SharedPageDrawerSlot to_;
    mutable std::atomic<bool> done_{false};
};

// Runs `move` on a worker thread.
void start_cell_move(std::shared_ptr<const CellMove> move, CellMove::Replaced replaced,
                     base::CowVector<SharedPageSceneCell> cells, std::size_t end);

// The serial of the last cell made so far: every cell made later has a greater one.
std::uint64_t last_cell_serial();

}  // namespace layout::scene
