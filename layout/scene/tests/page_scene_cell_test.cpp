#include "layout/scene/page_scene_cell.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace layout::scene {
namespace {

TEST(PageSceneCell, DrawsOnceOnFirstReadFromAnyThreadAndLetsGoOfWhatItDrewFrom) {
    PageScene outline;
    outline.page_index = 7;
    outline.width = 200;
    outline.height = 100;
    outline.bleed_box = {-3, -3, 203, 103};
    auto held = std::make_shared<int>(0);
    std::atomic<int> draws = 0;
    const PageSceneCell cell(outline, [&draws, held] {
        ++draws;
        PageScene scene;
        scene.page_index = 7;
        scene.width = 200;
        scene.height = 100;
        scene.nodes.resize(3);
        return scene;
    });
    EXPECT_EQ(cell.outline().width, 200);
    EXPECT_EQ(cell.outline().bleed_box, (Rect{-3, -3, 203, 103}));
    EXPECT_EQ(draws, 0) << "its size is known without drawing it";
    EXPECT_EQ(held.use_count(), 2);

    std::vector<const PageScene*> seen(8);
    std::vector<std::jthread> readers;
    for (std::size_t i = 0; i < seen.size(); ++i)
        readers.emplace_back([&, i] { seen[i] = cell.scene().get(); });
    readers.clear();
    EXPECT_EQ(draws, 1);
    for (const PageScene* scene : seen) EXPECT_EQ(scene, cell.scene().get());
    EXPECT_EQ(cell.scene()->nodes.size(), 3u);
    EXPECT_EQ(held.use_count(), 1) << "what it was drawn from is let go";

    const auto drawn = std::make_shared<const PageScene>(outline);
    const PageSceneCell ready(drawn);
    EXPECT_EQ(ready.scene(), drawn);
    EXPECT_EQ(ready.outline().page_index, 7u);
    EXPECT_NE(ready.serial(), cell.serial());
}

TEST(PageSceneCell, ATakenOverCellDrawsFromTheNewInputsAndLetsGoOfTheOldOnes) {
    auto scene_with = [](std::size_t nodes) {
        PageScene scene;
        scene.nodes.resize(nodes);
        return scene;
    };
    auto earlier = std::make_shared<int>(1);
    auto later = std::make_shared<int>(2);
    const PageSceneCell cell(PageScene{}, [earlier, &scene_with] { return scene_with(*earlier); });
    const std::uint64_t serial = cell.serial();
    cell.draw_from([later, &scene_with] { return scene_with(*later); });
    EXPECT_EQ(earlier.use_count(), 1) << "the earlier inputs are let go before any drawing";
    EXPECT_EQ(later.use_count(), 2);
    EXPECT_EQ(cell.scene()->nodes.size(), 2u);
    EXPECT_EQ(later.use_count(), 1);
    EXPECT_EQ(cell.serial(), serial);

    // A drawn cell keeps its scene and takes nothing more.
    auto third = std::make_shared<int>(3);
    cell.draw_from([third, &scene_with] { return scene_with(*third); });
    EXPECT_EQ(third.use_count(), 1);
    EXPECT_EQ(cell.scene()->nodes.size(), 2u);
}

TEST(PageSceneCell, AnUnkeptSceneIsDrawnForItsReaderAloneUntilTheCellIsDrawn) {
    std::atomic<int> draws = 0;
    const PageSceneCell cell(PageScene{}, [&draws] {
        ++draws;
        PageScene scene;
        scene.nodes.resize(4);
        return scene;
    });
    const SharedPageScene once = cell.scene_unkept();
    EXPECT_EQ(once->nodes.size(), 4u);
    EXPECT_EQ(once.use_count(), 1) << "the cell keeps none of it";
    EXPECT_NE(cell.scene_unkept(), once);
    EXPECT_EQ(draws, 2);
    // Once drawn, every reader gets the cell's own scene.
    const SharedPageScene& kept = cell.scene();
    EXPECT_EQ(draws, 3);
    EXPECT_EQ(cell.scene_unkept(), kept);
    EXPECT_EQ(draws, 3);
}

// Draws page `n` as a scene of n nodes, for the step it was made for.
class NodesDrawer final : public PageDrawer {
  public:
    explicit NodesDrawer(std::size_t step) : step_(step) {}
    PageScene draw(std::size_t page) const override {
        PageScene scene;
        scene.page_index = page;
        scene.width = static_cast<double>(step_);
        scene.nodes.resize(page);
        return scene;
    }

  private:
    std::size_t step_;
};

// Cells live on other threads than the one that made them: each step's are let go on one thread while
// the next step's are made on this one, in the memory of cells let go before. Every cell alive is its
// own, and draws the page of its own step.
TEST(PageSceneCell, CellsMadeWhileOthersAreLetGoOnAnotherThreadEachDrawTheirOwnStep) {
    constexpr std::size_t pages = 300;
    std::vector<SharedPageSceneCell> shown;
    std::set<std::uint64_t> serials;
    for (std::size_t step = 1; step <= 6; ++step) {
        auto slot = std::make_shared<const PageDrawerSlot>(std::make_shared<const NodesDrawer>(step));
        std::vector<SharedPageSceneCell> cells;
        std::jthread letting_go([earlier = std::move(shown)]() mutable { earlier.clear(); });
        const std::uint64_t made_after = last_cell_serial();
        if (step % 3 == 0) {
            // A batch, as a Return makes for the later pages.
            base::CowVector<SharedPageSceneCell> batch;
            append_page_scene_cells(
                batch, pages,
                [](std::size_t page) {
                    PageScene outline;
                    outline.page_index = page;
                    return outline;
                },
                slot);
            cells = batch.to_vector();
        } else {
            for (std::size_t page = 0; page < pages; ++page) {
                PageScene outline;
                outline.page_index = page;
                cells.push_back(step % 2 == 0 ? make_page_scene_cell(outline, slot)
                                              : make_page_scene_cell(outline, slot->drawer()));
            }
        }
        letting_go.join();
        for (const auto& cell : cells) {
            EXPECT_GT(cell->serial(), made_after) << "step " << step;
            EXPECT_LE(cell->serial(), last_cell_serial()) << "step " << step;
        }
        // Half drawn by render threads at once, half never.
        std::vector<std::jthread> readers;
        for (std::size_t r = 0; r < 4; ++r)
            readers.emplace_back([&, r] {
                for (std::size_t page = r; page < pages / 2; page += 4) cells[page]->scene();
            });
        readers.clear();
        const std::set<const PageSceneCell*> distinct = [&] {
            std::set<const PageSceneCell*> out;
            for (const auto& cell : cells) out.insert(cell.get());
            return out;
        }();
        EXPECT_EQ(distinct.size(), pages);
        for (std::size_t page = 0; page < pages; ++page) {
            const PageSceneCell& cell = *cells[page];
            EXPECT_TRUE(serials.insert(cell.serial()).second) << "step " << step << ", page " << page;
            EXPECT_EQ(cell.drawn(), page < pages / 2);
            EXPECT_EQ(cell.outline().page_index, page);
            EXPECT_EQ(cell.scene()->nodes.size(), page);
            EXPECT_EQ(cell.scene()->width, static_cast<double>(step)) << "page " << page;
        }
        shown = std::move(cells);
    }
}

// A move sets right only the undrawn cells it was given that draw from the slots it moves off; the
// cells replaced draw from the drawer of their age.
TEST(PageSceneCell, AMoveSetsRightOnlyTheCellsOnTheSlotsItMovesOff) {
    const auto drawer = [](std::size_t step) { return std::make_shared<const NodesDrawer>(step); };
    const auto slot = [&](std::size_t step) { return std::make_shared<const PageDrawerSlot>(drawer(step)); };
    const auto a = slot(1);
    const auto b = slot(2);
    const auto other = slot(3);
    const auto to = slot(4);
    const auto cell = [](std::size_t page, const auto& from) {
        PageScene outline;
        outline.page_index = page;
        return make_page_scene_cell(outline, from);
    };
    base::CowVector<SharedPageSceneCell> replaced;
    for (std::size_t page = 0; page < 3; ++page) replaced.push_back(cell(page, a));
    const std::uint64_t older_through = last_cell_serial();
    replaced.push_back(cell(3, a));
    base::CowVector<SharedPageSceneCell> taken;
    taken.push_back(cell(0, a));
    taken.push_back(cell(1, b));
    taken.push_back(cell(2, other));
    taken.push_back(cell(3, SharedPageDrawer(drawer(5))));
    taken.push_back(cell(4, a));
    taken.push_back(cell(5, a));  // past the end given
    (void)taken[4]->scene();
    const CellMove move({a, b}, to);
    EXPECT_FALSE(move.pending().empty());
    move.run({replaced, 2, drawer(6), older_through, drawer(7)}, taken, 5);
    EXPECT_TRUE(move.pending().empty());
    // What still draws from the slots moved off shows step 9.
    a->point_to(drawer(9));
    b->point_to(drawer(9));
    const std::vector<double> taken_steps{4, 4, 3, 5, 1, 9};
    const std::vector<double> replaced_steps{9, 9, 6, 7};
    for (std::size_t page = 0; page < taken.size(); ++page)
        EXPECT_EQ(taken[page]->scene()->width, taken_steps[page]) << "taken, page " << page;
    for (std::size_t page = 0; page < replaced.size(); ++page)
        EXPECT_EQ(replaced[page]->scene()->width, replaced_steps[page]) << "replaced, page " << page;
}

}  // namespace
}  // namespace layout::scene
