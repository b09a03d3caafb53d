#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <set>
#include <thread>
#include <unordered_map>

#include "canvas/tests/canvas_harness.hpp"
#include "canvas/view/tile_changes.hpp"
#include "canvas/view/tile_jobs.hpp"

namespace canvas {
namespace {

using testing::CanvasHarness;
using testing::RecordingPool;

TileKey key(std::int32_t level, std::int32_t x, std::int32_t y) {
    return {level, 0, x, y};
}

struct FrameTest : ::testing::Test {
    RecordingPool recording;
    std::unique_ptr<CanvasHarness> h;
    void SetUp() override {
        recording.threads = 16;
        h = std::make_unique<CanvasHarness>(&recording);
    }
    view::TileCanvas& canvas() { return const_cast<view::TileCanvas&>(h->canvas.read(h->kit.app)); }
};

// Runs the jobs and draws frames until no job is left; every key asked for, in order.
std::vector<TileKey> settle(CanvasHarness& h, RecordingPool& recording) {
    std::vector<TileKey> asked;
    for (std::vector<TileKey> keys = recording.keys(); !keys.empty(); keys = recording.keys()) {
        asked.insert(asked.end(), keys.begin(), keys.end());
        recording.run_all();
        (void)h.frame();
    }
    return asked;
}

TEST_F(FrameTest, RequestsVisibleTilesByDistanceThenTheRingThenTheCoarserLevel) {
    const view::TileFrame frame = h->frame();
    EXPECT_EQ(frame.level, 0);
    EXPECT_FALSE(frame.complete);
    EXPECT_TRUE(frame.tiles.empty());
    const std::vector<TileKey> visible{key(0, 0, 0), key(0, 1, 0), key(0, 0, 1), key(0, 1, 1)};
    EXPECT_EQ(recording.keys(), visible);
    for (std::size_t i = 0; i < recording.jobs.size(); ++i) EXPECT_EQ(recording.jobs[i].job_id, i + 1);
    EXPECT_EQ(recording.jobs[1].request.tile.transform, (geometry::Affine{1, 0, -0.0, 1, -512, -0.0}));
    // Nothing new is needed while they run.
    (void)h->frame();
    EXPECT_EQ(recording.keys(), visible);
    // Once they are in, the ring and then the coarser level, four at a time (an eighth of 32).
    recording.run_all();
    EXPECT_TRUE(h->frame().complete);
    EXPECT_EQ(recording.jobs.size(), 4u);
    const std::vector<TileKey> later{
        key(0, -1, -1), key(0, 0, -1), key(0, 1, -1), key(0, 2, -1), key(0, -1, 0), key(0, 2, 0),  // ring
        key(0, -1, 1),  key(0, 2, 1),  key(0, -1, 2), key(0, 0, 2),  key(0, 1, 2),  key(0, 2, 2),
        key(-1, 0, 0),  // coarser
    };
    EXPECT_EQ(settle(*h, recording), later);
}

// After a jump to a far page, where no tile of the view is kept at any level, the frame waits for the
// view's tiles rather than showing holes and drawing the view again once they come.
TEST(FrameWait, TheFirstFrameAfterAJumpShowsTheNewViewsTiles) {
    CanvasHarness h(nullptr);  // no pool: each tile is drawn as it is asked for
    (void)h.frame();
    h.with([](view::TileCanvas& c, auto&) { c.viewport.pan_y -= 100 * 512; });
    const view::TileFrame frame = h.frame();
    EXPECT_TRUE(frame.complete);
    EXPECT_EQ(frame.tiles.size(), 4u);
}

TEST_F(FrameTest, TheInFlightLimitHoldsBackTheRest) {
    recording.threads = 1;
    h = std::make_unique<CanvasHarness>(&recording, gui::Size{2000, 500});
    (void)h->frame();
    EXPECT_EQ(recording.jobs.size(), 2u);  // of the 4 × 1 visible
    (void)h->frame();
    EXPECT_EQ(recording.jobs.size(), 2u);
    // One comes back: one more starts.
    pool::run_tile_job(std::move(recording.jobs.front()));
    recording.jobs.erase(recording.jobs.begin());
    (void)h->frame();
    EXPECT_EQ(recording.jobs.size(), 2u);
    recording.run_all();
    (void)h->frame();
    EXPECT_EQ(recording.jobs.size(), 1u);  // the last visible one
    recording.run_all();
    EXPECT_TRUE(h->frame().complete);
    EXPECT_EQ(recording.jobs.size(), 1u);          // one of the ring, never more at once
    EXPECT_EQ(settle(*h, recording).size(), 16u);  // 14 in the ring and 2 coarser
}

TEST_F(FrameTest, ANewGenerationCancelsOldJobsAndStillPaintsOldTiles) {
    (void)h->frame();
    // The four visible tiles come back; the first of the ring are still rendering.
    recording.run_all();
    EXPECT_TRUE(h->frame().complete);
    std::vector<pool::TileJob> old_jobs = std::move(recording.jobs);
    recording.jobs.clear();
    ASSERT_FALSE(old_jobs.empty());
    h->with([&](view::TileCanvas& c, auto& cx) {
        view::install_snapshot(c, cx, {-2000, -2000}, {3000, 3000}, h->renderer, 2);
    });
    const view::TileFrame frame = h->frame();
    for (const auto& job : old_jobs) EXPECT_TRUE(job.cancel->load()) << ::testing::PrintToString(job.key);
    EXPECT_EQ(frame.tiles.size(), 4u);
    EXPECT_FALSE(frame.complete);
    // This renderer cannot tell what changed: every visible tile is drawn again, the ring later.
    ASSERT_EQ(recording.jobs.size(), 4u);
    for (const auto& job : recording.jobs) EXPECT_EQ(job.request.generation, 2u);
    EXPECT_EQ(recording.jobs[0].key, key(0, 0, 0));
}

TEST_F(FrameTest, CoarserTilesShowUnderneathUntilTheLevelIsComplete) {
    (void)h->frame();
    (void)settle(*h, recording);
    h->with([](view::TileCanvas& c, auto&) { c.viewport.zoom = 2; });
    view::TileFrame frame = h->frame();
    EXPECT_EQ(frame.level, 1);
    EXPECT_FALSE(frame.complete);
    // Level 0 and level −1 tiles that reach into the view, coarse first.
    ASSERT_FALSE(frame.tiles.empty());
    EXPECT_EQ(frame.tiles[0].x1 - frame.tiles[0].x0, 2048);  // the level −1 tile
    EXPECT_EQ(frame.tiles[1].x1 - frame.tiles[1].x0, 1024);
    recording.run_all();
    frame = h->frame();
    EXPECT_TRUE(frame.complete);
    for (const auto& tile : frame.tiles) EXPECT_EQ(tile.x1 - tile.x0, 512);
}

// After an edit the level's own tiles, stale, cover the view: the coarser ones cached underneath are
// not drawn beneath them.
TEST_F(FrameTest, StaleTilesOfTheLevelHideTheCoarserOnes) {
    (void)h->frame();
    const std::vector<TileKey> asked = settle(*h, recording);
    ASSERT_TRUE(std::any_of(asked.begin(), asked.end(), [](const TileKey& k) { return k.level == -1; }));
    h->with([&](view::TileCanvas& c, auto& cx) {
        view::install_snapshot(c, cx, {-2000, -2000}, {3000, 3000}, h->renderer, 2);
    });
    const view::TileFrame frame = h->frame();
    EXPECT_FALSE(frame.complete);
    ASSERT_EQ(frame.tiles.size(), 4u);
    for (const auto& tile : frame.tiles) EXPECT_EQ(tile.x1 - tile.x0, 512);
}

TEST_F(FrameTest, AWorldOutsideTheViewNeedsNoTiles) {
    h->with([&](view::TileCanvas& c, auto& cx) {
        view::install_snapshot(c, cx, {5000, 5000}, {6000, 6000}, h->renderer, 2);
    });
    const view::TileFrame frame = h->frame();
    EXPECT_FALSE(frame.complete);
    EXPECT_TRUE(frame.tiles.empty());
    EXPECT_TRUE(recording.jobs.empty());
}

TEST_F(FrameTest, AWorldTrimsTheRing) {
    h->with([&](view::TileCanvas& c, auto& cx) {
        view::install_snapshot(c, cx, {0, 0}, {595, 842}, h->renderer, 2);
    });
    (void)h->frame();
    const std::vector<TileKey> expected{key(0, 0, 0), key(0, 1, 0), key(0, 0, 1), key(0, 1, 1),
                                        key(-1, 0, 0)};
    EXPECT_EQ(settle(*h, recording), expected);
}

TEST_F(FrameTest, ATurnedViewPaintsNoTileOfRotationZero) {
    (void)h->frame();
    (void)settle(*h, recording);
    h->with([](view::TileCanvas& c, auto&) { c.viewport.rotation = 0.1; });
    const view::TileFrame frame = h->frame();
    EXPECT_TRUE(frame.tiles.empty());
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(0.1);
    for (const auto& job : recording.jobs) EXPECT_EQ(job.key.rotation, bits);
    EXPECT_FALSE(recording.jobs.empty());
}

TEST_F(FrameTest, AViewTooLargeForOneLevelRequestsOnlyCoarser) {
    // 16384 tiles of 512 level pixels: far more than a 100000 × 100000 view at zoom 1.
    h->set_bounds({{0, 0}, {100000, 100000}});
    const view::TileFrame frame = h->frame();
    EXPECT_EQ(frame.level, 0);
    EXPECT_FALSE(frame.complete);
    ASSERT_FALSE(recording.jobs.empty());
    for (const auto& job : recording.jobs) EXPECT_EQ(job.key.level, -1);
}

TEST_F(FrameTest, AtScaleOneAndAHalfNeighboursShareTheirEdges) {
    recording.threads = 64;
    h = std::make_unique<CanvasHarness>(&recording);
    h->kit.window().set_scale_factor(1.5f);
    h->with([](view::TileCanvas& c, auto&) {
        c.viewport.zoom = 0.7;
        c.viewport.pan_x = 13.37;
        c.viewport.pan_y = -7.1;
    });
    (void)h->frame();
    recording.run_all();
    const view::TileFrame frame = h->frame();
    EXPECT_EQ(frame.level, 1);
    ASSERT_TRUE(frame.complete);
    double right = -INFINITY, bottom = -INFINITY;
    for (const auto& t : frame.tiles) {
        right = std::max(right, t.x1);
        bottom = std::max(bottom, t.y1);
    }
    for (const auto& a : frame.tiles) {
        // Each inner edge is exactly the next tile's edge: no seam, no overlap.
        const bool right_neighbour = std::any_of(frame.tiles.begin(), frame.tiles.end(),
                                                 [&](const auto& b) { return b.x0 == a.x1 && b.y0 == a.y0; });
        const bool lower_neighbour = std::any_of(frame.tiles.begin(), frame.tiles.end(),
                                                 [&](const auto& b) { return b.y0 == a.y1 && b.x0 == a.x0; });
        EXPECT_TRUE(right_neighbour || a.x1 == right) << a.x0 << "," << a.y0;
        EXPECT_TRUE(lower_neighbour || a.y1 == bottom) << a.x0 << "," << a.y0;
        EXPECT_DOUBLE_EQ(std::round(a.x0 * 1.5), a.x0 * 1.5);
    }
}

// Two boxes on a page as large as the view: one in the top-left tile, one in the bottom-right (of
// `side` points, from 600 down).
std::shared_ptr<const pool::TileRenderer> two_boxes(double second_x, double side = 100) {
    const auto box = [](double x0, double y0, double x1, double y1) {
        layout::scene::PathNode node;
        node.path = {geometry::MoveTo{{x0, y0}}, geometry::LineTo{{x1, y0}}, geometry::LineTo{{x1, y1}},
                     geometry::LineTo{{x0, y1}}, geometry::ClosePath{}};
        node.fill = layout::scene::SolidPaint{};
        return layout::scene::SceneNode{node};
    };
    auto scene = std::make_shared<layout::scene::PageScene>();
    scene->width = 1000;
    scene->height = 800;
    scene->bleed_box = {0, 0, 1000, 800};
    scene->nodes = {box(10, 10, 100, 100), box(second_x, 600, second_x + side, 600 + side)};
    layout::scene::TileSource source;
    source.pages.push_back(
        {{0, 0, 1000, 800, 0, 0}, nullptr, std::make_shared<layout::scene::PageSceneCell>(scene)});
    return std::make_shared<const pool::SourceTileRenderer>(
        std::make_shared<const layout::scene::TileSource>(std::move(source)));
}

TEST_F(FrameTest, AnEditDrawsAgainOnlyTheTilesOverItTheViewFirst) {
    struct Case {
        double from, to;             // where the second box moves
        bool complete;               // the frame after the edit shows it everywhere already
        std::vector<TileKey> first;  // asked for by that frame
        std::vector<TileKey> later;  // once those are in
    };
    const Case cases[] = {
        // In view: the frame draws the few changed pixels of its tile itself and is complete at once;
        // the coarser level's tile over the change is drawn again by a job once that frame is shown.
        {600, 650, true, {}, {key(-1, 0, 0)}},
        // In the ring: the frame after the edit is complete at once and starts the ring's tile.
        {1100, 1150, true, {key(0, 2, 1)}, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        h->with([&](view::TileCanvas& t, auto& cx) {
            view::install_snapshot(t, cx, {-2000, -2000}, {3000, 3000}, two_boxes(c.from), 2);
        });
        (void)h->frame();
        (void)settle(*h, recording);
        h->with([&](view::TileCanvas& t, auto& cx) {
            view::install_snapshot(t, cx, {-2000, -2000}, {3000, 3000}, two_boxes(c.to), 3);
        });
        const view::TileFrame frame = h->frame();
        EXPECT_EQ(frame.complete, c.complete) << c.to;
        EXPECT_EQ(recording.keys(), c.first) << c.to;
        recording.run_all();
        EXPECT_TRUE(h->frame().complete);
        EXPECT_EQ(settle(*h, recording), c.later) << c.to;
        // Once idle nothing stale is left of what the view keeps.
        const view::FrameKeys keys = view::frame_keys(canvas());
        EXPECT_TRUE(view::all_current(canvas(), keys.visible));
        EXPECT_TRUE(view::all_current(canvas(), keys.later));
    }
}

// A box moved in steps faster than its tiles are drawn, as a drag moves a frame: every tile held as current,
// after each step, shows what that step's snapshot draws there, whichever steps its repairs missed.
TEST_F(FrameTest, ATileHeldCurrentShowsItsStepThroughStepsFasterThanTheJobs) {
    // Two threads: the frame draws one tile's worth itself, the rest waits for jobs.
    recording.threads = 2;
    h = std::make_unique<CanvasHarness>(&recording);
    h->with([](view::TileCanvas& c, auto& cx) {
        view::install_snapshot(c, cx, {-2000, -2000}, {3000, 3000}, two_boxes(100), 2);
    });
    (void)h->frame();
    (void)settle(*h, recording);
    std::uint64_t generation = 2;
    // Back and forth across the tiles' edge, in small steps and large ones, small and large boxes: a
    // large one's repair is more than the frame draws itself.
    const std::pair<double, double> steps[] = {{137, 100}, {178, 100}, {700, 100}, {741, 400},
                                               {160, 400}, {450, 100}, {460, 100}, {900, 400},
                                               {420, 100}, {430, 400}, {440, 100}, {100, 100}};
    for (const auto& [x, side] : steps) {
        const auto renderer = two_boxes(x, side);
        ++generation;
        h->with([&](view::TileCanvas& c, auto& cx) {
            view::install_snapshot(c, cx, {-2000, -2000}, {3000, 3000}, renderer, generation);
        });
        (void)h->frame();
        // The jobs of only every third step are drawn before the next one comes.
        if (generation % 3 == 0) recording.run_all();
        (void)h->frame();
        std::size_t current = 0;
        for (const auto& [key, entry] : canvas().cache.entries) {
            if (entry.generation != generation || !entry.image) continue;
            ++current;
            const auto fresh = renderer->render(pool::tile_request(key, generation, 512), {});
            ASSERT_TRUE(fresh);
            EXPECT_TRUE(entry.image->pixels == fresh->pixels)
                << "step to " << x << ", tile " << ::testing::PrintToString(key);
        }
        EXPECT_GT(current, 0u) << x;
    }
    (void)settle(*h, recording);
    EXPECT_TRUE(h->frame().complete);
}

// A column of 300 pages, 600 by 800 points and 850 apart, each with a box of its own: the cells a layout
// step hands the canvas, every page's kept from step to step but the edited one's.
struct PageColumn {
    static constexpr std::size_t kPages = 300;
    static constexpr double kPitch = 850;
    std::vector<layout::scene::SharedPageSceneCell> cells;

    static layout::scene::SharedPageSceneCell page(std::size_t index, double box_x) {
        layout::scene::PathNode node;
        const double y = 100 + double(index % 7) * 20;
        node.path = {geometry::MoveTo{{box_x, y}}, geometry::LineTo{{box_x + 300, y}},
                     geometry::LineTo{{box_x + 300, y + 200}}, geometry::LineTo{{box_x, y + 200}},
                     geometry::ClosePath{}};
        node.fill = layout::scene::SolidPaint{};
        auto scene = std::make_shared<layout::scene::PageScene>();
        scene->width = 600;
        scene->height = 800;
        scene->bleed_box = {0, 0, 600, 800};
        scene->page_index = index;
        scene->nodes = {layout::scene::SceneNode{node}};
        return std::make_shared<layout::scene::PageSceneCell>(scene);
    }
    PageColumn() {
        for (std::size_t i = 0; i < kPages; ++i) cells.push_back(page(i, 50));
    }
    std::shared_ptr<const pool::SourceTileRenderer> renderer() const {
        layout::scene::TileSource source;
        for (std::size_t i = 0; i < kPages; ++i)
            source.pages.push_back({{0, double(i) * kPitch, 600, 800, i, i}, nullptr, cells[i]});
        return std::make_shared<const pool::SourceTileRenderer>(
            std::make_shared<const layout::scene::TileSource>(std::move(source)));
    }
};

// Edits on a late page of a long document: only the tiles over the change are drawn again, each from the
// tile it replaces, and every tile then equals a whole render of the new snapshot. From the buffers of the
// tiles an earlier edit let go of: a repair at every key takes no fresh memory.
TEST_F(FrameTest, AnEditOnALatePageRepairsOnlyItsTilesFromTheBuffersOfTilesLetGo) {
    constexpr std::size_t kEdited = 280;
    PageColumn column;
    const geometry::Point world_a{-2000, -2000},
        world_b{2600, PageColumn::kPages * PageColumn::kPitch + 2000};
    h->with([&](view::TileCanvas& c, auto& cx) {
        c.viewport.pan_y = -double(kEdited) * PageColumn::kPitch;
        view::install_snapshot(c, cx, world_a, world_b, column.renderer(), 2);
    });
    (void)h->frame();
    (void)settle(*h, recording);
    h->kit.redraw();
    // Where each tile image shown so far kept its pixels, and whether it is still held.
    std::vector<std::pair<std::uintptr_t, std::weak_ptr<const gui::Image>>> shown;
    std::uint64_t generation = 2;
    // The frame lets go of the last snapshot on a thread of its own: before the next edit, wait until every
    // snapshot but the one installed is gone, as they are long before the next key in the window.
    std::vector<std::weak_ptr<const void>> installed;
    const auto let_go = [&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (
            installed.size() > 1 &&
            std::any_of(installed.begin(), installed.end() - 1, [](const auto& r) { return !r.expired(); }) &&
            std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    for (const double box_x : {80.0, 110.0, 60.0, 95.0, 70.0}) {
        let_go();
        std::unordered_map<TileKey, TileImage, TileKeyHash> before;
        for (const auto& [k, entry] : canvas().cache.entries) {
            before[k] = entry.image;
            shown.emplace_back(reinterpret_cast<std::uintptr_t>(entry.image->pixels.data()), entry.image);
        }
        column.cells[kEdited] = PageColumn::page(kEdited, box_x);
        const auto renderer = column.renderer();
        installed.emplace_back(renderer);
        ++generation;
        h->with([&](view::TileCanvas& c, auto& cx) {
            view::install_snapshot(c, cx, world_a, world_b, renderer, generation);
        });
        // The repair in view is drawn by this frame itself; only the coarser level's tile waits for a job.
        EXPECT_TRUE(h->frame().complete) << box_x;
        const std::uint32_t tile = canvas().tile_size;
        const double y0 = double(kEdited) * PageColumn::kPitch + 100 + double(kEdited % 7) * 20;
        const geometry::Rect box{45, y0 - 5, 445, y0 + 205};  // both places of the box, and some
        std::size_t repaired = 0;
        for (const auto& [k, entry] : canvas().cache.entries) {
            if (k.level != 0 || entry.generation != generation) continue;
            const bool over = view::tile_plane_box(k, tile).intersects(box);
            const auto old = before.find(k);
            ASSERT_NE(old, before.end()) << ::testing::PrintToString(k);
            EXPECT_EQ(entry.image != old->second, over) << box_x << " " << ::testing::PrintToString(k);
            if (!over) continue;
            ++repaired;
            EXPECT_TRUE(entry.image->redrawn.has_value()) << ::testing::PrintToString(k);
            // From the second edit on, the tiles the first ones replaced are let go of, and their
            // buffers drawn into again.
            const auto at = reinterpret_cast<std::uintptr_t>(entry.image->pixels.data());
            const bool let_go_buffer = std::ranges::any_of(
                shown, [&](const auto& image) { return image.first == at && image.second.expired(); });
            EXPECT_TRUE(generation < 4 || let_go_buffer) << box_x << " " << ::testing::PrintToString(k);
        }
        EXPECT_GT(repaired, 0u) << box_x;
        (void)settle(*h, recording);
        for (const auto& [k, entry] : canvas().cache.entries) {
            if (entry.generation != generation) continue;
            const auto fresh = renderer->render(pool::tile_request(k, generation, tile), {});
            ASSERT_TRUE(fresh && entry.image);
            EXPECT_TRUE(entry.image->pixels == fresh->pixels) << box_x << " " << ::testing::PrintToString(k);
        }
        // The frame drawn lets go of the last snapshot and, with it, the tiles its repairs started from.
        h->kit.redraw();
    }
}

// A Return on a page of the column moves the box of that page and of every later one down, each page a
// new cell drawn when first asked. The pages that may draw on no tile in view are not drawn to be compared;
// the tiles around the view, where one of them draws, and those of every page scrolled to after, show
// what the new snapshot draws.
TEST_F(FrameTest, AfterAReturnEveryTileTheViewAndAScrollShowIsTheNewSnapshots) {
    constexpr std::size_t kEdited = 100;
    PageColumn column;
    const geometry::Point world_a{-2000, -2000},
        world_b{2600, PageColumn::kPages * PageColumn::kPitch + 2000};
    const std::uint32_t tile = canvas().tile_size;
    const auto show = [&](std::size_t page, double down = 0) {
        h->with([&](view::TileCanvas& c, auto&) {
            c.viewport.pan_y = -double(page) * PageColumn::kPitch - down;
        });
    };
    const auto every_tile_is = [&](const pool::TileRenderer& renderer, std::uint64_t generation,
                                   std::size_t page) {
        std::size_t current = 0;
        for (const auto& [k, entry] : canvas().cache.entries) {
            if (entry.generation != generation) continue;
            ++current;
            const auto fresh = renderer.render(pool::tile_request(k, generation, tile), {});
            ASSERT_TRUE(fresh && entry.image);
            EXPECT_TRUE(entry.image->pixels == fresh->pixels) << page << " " << ::testing::PrintToString(k);
        }
        EXPECT_GT(current, 0u) << page;
    };
    // The last row of tiles in view ends 10 points below it, at 86016.
    show(kEdited, 206);
    h->with([&](view::TileCanvas& c, auto& cx) {
        view::install_snapshot(c, cx, world_a, world_b, column.renderer(), 2);
    });
    (void)h->frame();
    (void)settle(*h, recording);
    h->kit.redraw();

    for (std::size_t i = kEdited; i < PageColumn::kPages; ++i) {
        const auto drawn = PageColumn::page(i, 50);
        layout::scene::PageScene outline = *drawn->scene();
        outline.nodes.clear();
        layout::scene::PageScene moved = *drawn->scene();
        for (auto& node : moved.nodes)
            std::get<layout::scene::PathNode>(node).path = geometry::transformed(
                std::get<layout::scene::PathNode>(node).path, geometry::Affine::translate(0, 20));
        // A page draws as far as 2000 points past its bleed box: this box of page 104 is on a tile of the
        // ring around the view that nothing else changes.
        if (i == kEdited + 4) {
            layout::scene::PathNode reach;
            reach.path = {geometry::MoveTo{{700, -1950}}, geometry::LineTo{{900, -1950}},
                          geometry::LineTo{{900, -1900}}, geometry::LineTo{{700, -1900}},
                          geometry::ClosePath{}};
            reach.fill = layout::scene::SolidPaint{};
            moved.nodes.push_back(reach);
        }
        column.cells[i] =
            std::make_shared<const layout::scene::PageSceneCell>(outline, [moved] { return moved; });
    }
    const auto renderer = column.renderer();
    h->with(
        [&](view::TileCanvas& c, auto& cx) { view::install_snapshot(c, cx, world_a, world_b, renderer, 3); });
    EXPECT_TRUE(column.cells[kEdited]->drawn());
    // Page 104's reach, 2000 points above it, starts below that row, though within half a view of the view.
    EXPECT_FALSE(column.cells[kEdited + 4]->drawn());
    EXPECT_TRUE(h->frame().complete);
    (void)settle(*h, recording);
    every_tile_is(*renderer, 3, kEdited);
    for (const std::size_t page : {kEdited + 3, kEdited + 10, kEdited + 60}) {
        show(page);
        (void)h->frame();
        (void)settle(*h, recording);
        every_tile_is(*renderer, 3, page);
    }
}

TEST_F(FrameTest, TilesFarFromTheViewAreLetGoAndNearOnesKept) {
    (void)h->frame();
    (void)settle(*h, recording);
    const auto holds = [&](const TileKey& k) { return canvas().cache.entries.contains(k); };
    ASSERT_TRUE(holds(key(0, 0, 0)));
    // Less than half a view down: the tiles just left stay.
    h->with([](view::TileCanvas& c, auto&) { c.viewport.pan_y = -300; });
    (void)h->frame();
    (void)settle(*h, recording);
    EXPECT_TRUE(holds(key(0, 0, 0)));
    // Ten views down: only what is near the view now is kept, and the bytes are counted down with it.
    h->with([](view::TileCanvas& c, auto&) { c.viewport.pan_y = -8000; });
    (void)h->frame();
    (void)settle(*h, recording);
    std::uint64_t bytes = 0;
    for (const auto& [k, entry] : canvas().cache.entries) {
        EXPECT_GE(k.level == 0 ? k.y : k.y * 2, 12) << ::testing::PrintToString(k);
        bytes += entry.bytes;
    }
    EXPECT_FALSE(canvas().cache.entries.empty());
    EXPECT_EQ(canvas().cache.bytes_used, bytes);
}

// Zoomed out, a level two or more finer than the view's would hold many times the view's tiles over it:
// they go, and the level a step of zoom in reaches stays.
TEST_F(FrameTest, AZoomOutLetsGoOfTheLevelsTwoAndMoreFinerThanTheView) {
    const auto levels_held = [&] {
        std::set<std::int32_t> levels;
        std::uint64_t bytes = 0;
        for (const auto& [k, entry] : canvas().cache.entries) {
            levels.insert(k.level);
            bytes += entry.bytes;
        }
        EXPECT_EQ(canvas().cache.bytes_used, bytes);
        return levels;
    };
    for (const double zoom : {4.0, 2.0}) {
        h->with([zoom](view::TileCanvas& c, auto&) { c.viewport.zoom = zoom; });
        (void)h->frame();
        (void)settle(*h, recording);
    }
    EXPECT_EQ(levels_held(), (std::set<std::int32_t>{0, 1, 2}));
    h->with([](view::TileCanvas& c, auto&) { c.viewport.zoom = 1; });
    (void)h->frame();
    (void)settle(*h, recording);
    EXPECT_EQ(levels_held(), (std::set<std::int32_t>{-1, 0, 1}));
}

// Until a jump out's own tiles are in, the finer ones stand in for them: the frame is never blank.
TEST_F(FrameTest, AJumpOutKeepsTheFinerTilesDrawnUntilItsOwnArrive) {
    h->with([](view::TileCanvas& c, auto&) { c.viewport.zoom = 4.0; });
    (void)h->frame();
    (void)settle(*h, recording);
    h->with([](view::TileCanvas& c, auto&) { c.viewport.zoom = 0.5; });
    const view::TileFrame jumped = h->frame();
    EXPECT_FALSE(jumped.tiles.empty());
    (void)settle(*h, recording);
    for (const auto& [key, entry] : canvas().cache.entries) EXPECT_LE(key.level, 0) << key.level;
}

// Beside a page, the pasteboard's tiles are all one colour: they show one image between them, counted
// once, and every tile still shows what a render of its own draws.
TEST_F(FrameTest, TilesOfOneColourShareOneImage) {
    const auto renderer = two_boxes(600);
    h->with([&](view::TileCanvas& c, auto& cx) {
        view::install_snapshot(c, cx, {-2000, -2000}, {3000, 3000}, renderer, 2);
    });
    (void)h->frame();
    (void)settle(*h, recording);
    std::vector<TileImage> shared;
    std::size_t one_colour = 0, others = 0;
    std::uint64_t one_colour_bytes = 0;
    for (const auto& [k, entry] : canvas().cache.entries) {
        const auto fresh = renderer->render(pool::tile_request(k, 2, 512), {});
        ASSERT_TRUE(fresh && entry.image);
        EXPECT_TRUE(entry.image->pixels == fresh->pixels) << ::testing::PrintToString(k);
        const bool uniform = std::all_of(fresh->pixels.begin(), fresh->pixels.end(),
                                         [&](std::uint32_t p) { return p == fresh->pixels[0]; });
        if (!uniform) {
            ++others;
            EXPECT_EQ(entry.bytes, fresh->pixels.size() * 4) << ::testing::PrintToString(k);
            continue;
        }
        ++one_colour;
        one_colour_bytes += entry.bytes;
        if (std::ranges::find(shared, entry.image) == shared.end()) shared.push_back(entry.image);
    }
    EXPECT_GE(one_colour, 4u);
    EXPECT_GT(others, 0u);
    // Opaque black beside the page and the page's white.
    EXPECT_LE(shared.size(), 2u);
    EXPECT_EQ(one_colour_bytes, shared.size() * 512u * 512 * 4);
    EXPECT_EQ(canvas().cache.bytes_used, (shared.size() + others) * 512u * 512 * 4);
}

TEST_F(FrameTest, RestoringAViewportKeepsTheCachedTiles) {
    (void)h->frame();
    recording.run_all();
    (void)h->frame();
    Viewport saved = h->canvas.read(h->kit.app).viewport;
    saved.pan_x = -100;
    h->with([&](view::TileCanvas& c, auto& cx) { view::restore_viewport(c, cx, saved); });
    EXPECT_EQ(canvas().viewport.pan_x, -100);
    EXPECT_FALSE(canvas().cache.entries.empty());
    h->with([&](view::TileCanvas& c, auto& cx) { view::restore_viewport(c, cx, std::nullopt); });
    EXPECT_EQ(canvas().viewport.pan_x, -100);
}

}  // namespace
}  // namespace canvas
