#include <gtest/gtest.h>
#include "base/usable_cores.hpp"

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "canvas/tests/canvas_harness.hpp"

namespace canvas {
namespace {

using testing::CanvasHarness;
using testing::FlatRenderer;
using testing::RecordingPool;

TEST(RenderPool, ThreadCountsLeaveTwoProcessorsFree) {
    struct Case {
        long processors;
        std::size_t threads;
    };
    for (const Case& c : {Case{8, 6}, Case{4, 2}, Case{2, 2}, Case{0, 2}, Case{-1, 2}, Case{70000, 65535}}) {
        EXPECT_EQ(pool::render_thread_count(c.processors), c.threads) << c.processors;
    }
    RecordingPool eight;
    eight.threads = 6;
    EXPECT_EQ(pool::in_flight_limit(&eight), 12u);
    EXPECT_EQ(pool::in_flight_limit(nullptr), 64u);
}

TEST(RenderPool, ItsThreadsAreNamedRenderFromZero) {
    pool::TilePool* render = pool::render_pool();
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(pool::render_pool(), render);
    EXPECT_EQ(render->thread_count(), pool::render_thread_count(static_cast<long>(base::usable_cores())));
    std::set<std::string> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.starts_with("render-")) names.insert(name);
    }
    std::set<std::string> expected;
    for (std::size_t n = 0; n < render->thread_count(); ++n) expected.insert("render-" + std::to_string(n));
    EXPECT_EQ(names, expected);
}

struct JobFixture : ::testing::Test {
    std::shared_ptr<FlatRenderer> renderer = std::make_shared<FlatRenderer>();
    std::pair<base::mpsc::Sender<FinishedTile>, base::mpsc::Receiver<FinishedTile>> channel =
        base::mpsc::unbounded<FinishedTile>();

    pool::TileJob job(bool cancelled) {
        const TileKey key{0, 0, 1, 2};
        return {std::make_shared<std::atomic<bool>>(cancelled),
                renderer,
                std::make_shared<const pool::TileImageFactory>(),
                channel.first,
                pool::tile_request(key, 3, 512),
                9,
                key};
    }
};

TEST_F(JobFixture, ARenderedTileComesBackAsAnImageOfItsSize) {
    pool::run_tile_job(job(false));
    auto message = channel.second.try_recv();
    ASSERT_TRUE(message);
    ASSERT_TRUE(message->image);
    EXPECT_EQ(message->image->width, 512);
    EXPECT_EQ(message->image->pixels[0], 0x80808080u);
    EXPECT_EQ(message->bytes, 512u * 512 * 4);
    EXPECT_EQ(message->job_id, 9u);
    EXPECT_EQ(message->generation, 3u);
    EXPECT_EQ(message->key, (TileKey{0, 0, 1, 2}));
}

TEST_F(JobFixture, ACancelledJobReportsWithoutAnImageAndRendersNothing) {
    pool::run_tile_job(job(true));
    auto message = channel.second.try_recv();
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->image);
    EXPECT_EQ(renderer->calls, 0);
}

TEST_F(JobFixture, AResultOfAnotherSizeEntersNothing) {
    renderer->side = 256;
    pool::run_tile_job(job(false));
    auto message = channel.second.try_recv();
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->image);
    TileCache cache;
    InFlight in_flight;
    insert_tile(cache, in_flight, std::move(*message));
    EXPECT_TRUE(cache.entries.empty());
}

TEST(TileRequest, MapsTheTileCornerToTheOrigin) {
    const auto request = pool::tile_request({1, 0, 2, -1}, 4, 512);
    EXPECT_EQ(request.tile.transform, (geometry::Affine{2, 0, -0.0, 2, -1024, 512}));
    EXPECT_EQ(request.tile.size, 512u);
    EXPECT_EQ(request.generation, 4u);
}

TEST(RgbaToUiImage, AShortBufferGivesATransparentImageOfTheAskedSize) {
    const auto image = pool::rgba_to_ui_image(std::vector<std::uint32_t>(250, 0xffffffffu), 512, 512);
    EXPECT_EQ(image->width, 512);
    EXPECT_EQ(image->height, 512);
    ASSERT_EQ(image->pixels.size(), 512u * 512);
    EXPECT_TRUE(
        std::all_of(image->pixels.begin(), image->pixels.end(), [](std::uint32_t p) { return p == 0; }));
    // An empty size needs no pixels.
    EXPECT_EQ(pool::rgba_to_ui_image({}, 0, 7)->width, 0);
    const auto one = pool::rgba_to_ui_image({0xff302010u}, 1, 1);
    EXPECT_EQ(one->pixels, std::vector<std::uint32_t>{0xff302010u});
}

TEST(ReceiveTiles, FiftyTilesBetweenTwoFramesGiveOneRepaint) {
    RecordingPool recording;
    CanvasHarness h(&recording);
    int notified = 0;
    auto observing = h.kit.app.observe_entity(h.canvas.id(), [&](gui::App&) {
        ++notified;
        return true;
    });
    auto sender = h.with([](view::TileCanvas& c, auto&) { return *c.sender; });
    for (std::int32_t i = 0; i < 50; ++i) {
        ASSERT_TRUE(sender.send({std::make_shared<const gui::Image>(), 4, 0, TileKey{0, 0, i, 0}, 1}));
    }
    const std::uint64_t frames = h.kit.window().frame_count();
    h.kit.app.run_until_idle();
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(h.kit.window().frame_count(), frames + 1);
    EXPECT_EQ(h.canvas.read(h.kit.app).cache.entries.size(), 50u);
    EXPECT_FALSE(h.canvas.read(h.kit.app).redraw_pending);
    ASSERT_TRUE(sender.send({std::make_shared<const gui::Image>(), 4, 0, TileKey{0, 0, 99, 0}, 1}));
    h.kit.app.run_until_idle();
    EXPECT_EQ(notified, 2);
}

// The view's own tiles are shown by the frame that asks for them, as nothing else could stand in.
TEST(ReceiveTiles, WithoutAPoolJobsRunInTheFrameThatAsksForThem) {
    CanvasHarness h(nullptr);
    const view::TileFrame first = h.frame();
    EXPECT_TRUE(first.complete);
    EXPECT_EQ(first.tiles.size(), 4u);
    EXPECT_EQ(h.renderer->calls, 12);  // the view's own, then the first eight of the ring, an eighth of 64
    EXPECT_EQ(h.canvas.read(h.kit.app).in_flight_limit, 64u);
}

}  // namespace
}  // namespace canvas
