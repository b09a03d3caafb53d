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
        for (std::size_t page = 0; page < pages; ++page) {
            PageScene outline;
            outline.page_index = page;
            cells.push_back(step % 2 == 0 ? make_page_scene_cell(outline, slot)
                                          : make_page_scene_cell(outline, slot->drawer()));
        }
        letting_go.join();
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

}  // namespace
}  // namespace layout::scene
