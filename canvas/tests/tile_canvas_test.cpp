#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "canvas/tests/canvas_harness.hpp"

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

TEST_F(FrameTest, RequestsVisibleTilesByDistanceThenTheRingThenTheCoarserLevel) {
    const view::TileFrame frame = h->frame();
    EXPECT_EQ(frame.level, 0);
    EXPECT_FALSE(frame.complete);
    EXPECT_TRUE(frame.tiles.empty());
    const std::vector<TileKey> expected{
        key(0, 0, 0),   key(0, 1, 0),  key(0, 0, 1),  key(0, 1, 1),                                // visible
        key(0, -1, -1), key(0, 0, -1), key(0, 1, -1), key(0, 2, -1), key(0, -1, 0), key(0, 2, 0),  // ring
        key(0, -1, 1),  key(0, 2, 1),  key(0, -1, 2), key(0, 0, 2),  key(0, 1, 2),  key(0, 2, 2),
        key(-1, 0, 0),  // coarser
    };
    EXPECT_EQ(recording.keys(), expected);
    for (std::size_t i = 0; i < recording.jobs.size(); ++i) EXPECT_EQ(recording.jobs[i].job_id, i + 1);
    EXPECT_EQ(recording.jobs[1].request.tile.transform, (geometry::Affine{1, 0, -0.0, 1, -512, -0.0}));
    // Nothing new is needed while they run.
    (void)h->frame();
    EXPECT_EQ(recording.jobs.size(), expected.size());
}

TEST_F(FrameTest, TheInFlightLimitHoldsBackTheRest) {
    recording.threads = 6;
    h = std::make_unique<CanvasHarness>(&recording, gui::Size{2000, 500});
    (void)h->frame();
    EXPECT_EQ(recording.jobs.size(), 12u);  // of 20: 4 × 1 visible, 14 in the ring and 2 coarser
    (void)h->frame();
    EXPECT_EQ(recording.jobs.size(), 12u);
    // Three come back: three more start.
    std::vector<pool::TileJob> first(std::make_move_iterator(recording.jobs.begin()),
                                     std::make_move_iterator(recording.jobs.begin() + 3));
    recording.jobs.erase(recording.jobs.begin(), recording.jobs.begin() + 3);
    for (auto& job : first) pool::run_tile_job(std::move(job));
    (void)h->frame();
    EXPECT_EQ(recording.jobs.size(), 12u);
    recording.run_all();
    (void)h->frame();
    EXPECT_EQ(recording.jobs.size(), 5u);  // the last five of the twenty
}

TEST_F(FrameTest, ANewGenerationCancelsOldJobsAndStillPaintsOldTiles) {
    (void)h->frame();
    // The four visible tiles come back; the ring and the coarser tile are still rendering.
    std::vector<pool::TileJob> old_jobs(std::make_move_iterator(recording.jobs.begin() + 4),
                                        std::make_move_iterator(recording.jobs.end()));
    recording.jobs.resize(4);
    recording.run_all();
    EXPECT_TRUE(h->frame().complete);
    EXPECT_TRUE(recording.jobs.empty());
    h->with([&](view::TileCanvas& c, auto& cx) {
        view::install_snapshot(c, cx, {-2000, -2000}, {3000, 3000}, h->renderer, 2);
    });
    const view::TileFrame frame = h->frame();
    for (const auto& job : old_jobs) EXPECT_TRUE(job.cancel->load()) << ::testing::PrintToString(job.key);
    EXPECT_EQ(frame.tiles.size(), 4u);
    EXPECT_FALSE(frame.complete);
    ASSERT_EQ(recording.jobs.size(), 17u);
    for (const auto& job : recording.jobs) EXPECT_EQ(job.request.generation, 2u);
    EXPECT_EQ(recording.jobs[0].key, key(0, 0, 0));
}

TEST_F(FrameTest, CoarserTilesShowUnderneathUntilTheLevelIsComplete) {
    (void)h->frame();
    recording.run_all();
    (void)h->frame();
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
    EXPECT_EQ(recording.keys(), expected);
}

TEST_F(FrameTest, ATurnedViewPaintsNoTileOfRotationZero) {
    (void)h->frame();
    recording.run_all();
    (void)h->frame();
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
