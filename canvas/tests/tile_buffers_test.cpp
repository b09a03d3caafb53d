#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "canvas/pool/tile_buffers.hpp"
#include "canvas/pool/tile_job.hpp"
#include "gui/scene.hpp"

namespace canvas::pool {
namespace {

TEST(TileBuffers, ABufferGivenBackIsTakenAgainWithinTheBound) {
    TileBuffers buffers(2 * 1024 * 4);
    std::vector<std::uint32_t> fresh = buffers.take(1024);
    EXPECT_TRUE(fresh.empty());
    EXPECT_GE(fresh.capacity(), 1024u);

    std::vector<std::uint32_t> small(512, 7), large(2048, 7), exact(1024, 7), more(1024, 7);
    const std::uint32_t* exact_at = exact.data();
    // Four takes ask for as many buffers back.
    for (int i = 0; i < 3; ++i) (void)buffers.take(1);
    buffers.give(std::move(small));
    buffers.give(std::move(large));  // past the bound with the small one: let go of
    buffers.give(std::move(exact));
    buffers.give(std::move(more));  // past the bound: let go of
    EXPECT_EQ(buffers.bytes_kept(), (512u + 1024u) * 4);

    // The smallest that holds the words, emptied; none left that does: a new one.
    const std::vector<std::uint32_t> taken = buffers.take(1000);
    EXPECT_EQ(taken.data(), exact_at);
    EXPECT_TRUE(taken.empty());
    EXPECT_EQ(buffers.bytes_kept(), 512u * 4);
    EXPECT_GE(buffers.take(1000).capacity(), 1000u);
    EXPECT_EQ(buffers.bytes_kept(), 512u * 4);
}

// Tiles let go of while none is repaired, as on a jump to another page, are not held.
TEST(TileBuffers, OnlyAsManyAreKeptAsWereTaken) {
    TileBuffers buffers;
    buffers.give(std::vector<std::uint32_t>(1024));
    EXPECT_EQ(buffers.bytes_kept(), 0u);
    (void)buffers.take(1024);
    (void)buffers.take(1024);
    for (int i = 0; i < 3; ++i) buffers.give(std::vector<std::uint32_t>(1024));
    EXPECT_EQ(buffers.bytes_kept(), 2u * 1024 * 4);
}

// Given back once typing stops: nothing is held, and the takes before it no longer ask for buffers.
TEST(TileBuffers, GivingBackLetsGoOfAllAndForgetsTheTakes) {
    TileBuffers buffers;
    for (int i = 0; i < 3; ++i) (void)buffers.take(1024);
    buffers.give(std::vector<std::uint32_t>(1024));
    ASSERT_EQ(buffers.bytes_kept(), 1024u * 4);
    buffers.give_back();
    EXPECT_EQ(buffers.bytes_kept(), 0u);
    buffers.give(std::vector<std::uint32_t>(1024));
    EXPECT_EQ(buffers.bytes_kept(), 0u);
    (void)buffers.take(1024);
    buffers.give(std::vector<std::uint32_t>(1024));
    EXPECT_EQ(buffers.bytes_kept(), 1024u * 4);
}

// The render pool's takes after a frame leave the tiles in view as many buffers as their repair took, so
// that the next key's repair does not take fresh memory; past those they take kept ones too.
TEST(TileBuffers, TakesOutsideAViewRepairLeaveItsShare) {
    TileBuffers buffers;
    const auto fill = [&](int n) {
        for (int i = 0; i < n; ++i) buffers.give(std::vector<std::uint32_t>(1024));
    };
    {
        const TileBuffers::ViewRepair repair(buffers);
        for (int i = 0; i < 2; ++i) (void)buffers.take(1024);
    }
    fill(2);
    ASSERT_EQ(buffers.bytes_kept(), 2u * 1024 * 4);
    EXPECT_GE(buffers.take(1024).capacity(), 1024u);  // a fresh one
    EXPECT_EQ(buffers.bytes_kept(), 2u * 1024 * 4);
    fill(1);
    (void)buffers.take(1024);  // the one past the share
    EXPECT_EQ(buffers.bytes_kept(), 2u * 1024 * 4);
    {
        const TileBuffers::ViewRepair repair(buffers);
        for (int i = 0; i < 2; ++i) (void)buffers.take(1024);
        EXPECT_EQ(buffers.bytes_kept(), 0u);
    }
    // Once given back, the share is forgotten with the takes.
    fill(2);
    buffers.give_back();
    (void)buffers.take(1024);
    fill(1);
    (void)buffers.take(1024);
    EXPECT_EQ(buffers.bytes_kept(), 0u);
}

// The buffer holding the image a live tile was repaired from is the one that tile's next repair asks for:
// the render pool's takes leave it, and at the bound it is kept over the others.
TEST(TileBuffers, TheBufferALiveTileWasRepairedFromIsLeftForItsRepair) {
    TileBuffers buffers(2 * 1024 * 4);
    for (int i = 0; i < 4; ++i) (void)buffers.take(1024);
    auto earlier = std::make_shared<const gui::Image>();
    {
        const TileBuffers::ViewRepair repair(buffers);
        buffers.repaired_from(earlier);
    }
    const std::weak_ptr<const gui::Image> held = earlier;
    earlier.reset();
    std::vector<std::uint32_t> pixels(1024, 7);
    const std::uint32_t* at = pixels.data();
    buffers.give(std::vector<std::uint32_t>(1024));
    buffers.give(std::vector<std::uint32_t>(1024));
    buffers.give(std::move(pixels), held);  // over the bound: one of the others goes
    EXPECT_EQ(buffers.bytes_kept(), 2u * 1024 * 4);
    EXPECT_NE(buffers.take(1024).data(), at);
    EXPECT_NE(buffers.take(1024).data(), at);  // a fresh one
    EXPECT_EQ(buffers.bytes_kept(), 1024u * 4);

    gui::Image tile{32, 32, std::vector<std::uint32_t>(1024)};
    tile.redrawn = gui::Image::Redrawn{held, 0, 1, 0, 32};
    auto taken = buffers.take_earlier(tile);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->buffer.pixels.data(), at);
    // Once the tile repaired from it goes, such a buffer is like any other.
    buffers.give(std::move(taken->buffer.pixels), held);
    buffers.give({}, {}, held);
    EXPECT_EQ(buffers.take(1024).data(), at);
}

// A render job's tile past the view gives its buffer back between keys: at the bound that one goes, or
// one a job gave before, never the buffer a tile in view asks for, whose repair the next frame waits for.
// A repair in view that finds none of its own takes a job's before another tile's in view.
TEST(TileBuffers, TheBuffersTilesInViewAskForAreKeptBeforeThoseOfRenderJobs) {
    TileBuffers buffers(2 * 1024 * 4);
    // An image a live tile was repaired from, gone since.
    const auto repaired_from = [&](bool in_view) {
        const auto image = std::make_shared<const gui::Image>();
        std::optional<TileBuffers::ViewRepair> repair;
        if (in_view) repair.emplace(buffers);
        buffers.repaired_from(image);
        return std::weak_ptr<const gui::Image>(image);
    };
    const auto give = [&](const std::weak_ptr<const gui::Image>& held) {
        std::vector<std::uint32_t> pixels(1024);
        const std::uint32_t* at = pixels.data();
        buffers.give(std::move(pixels), held);
        return at;
    };
    const auto in_view = repaired_from(true);
    std::vector<std::weak_ptr<const gui::Image>> past_view;
    for (int i = 0; i < 3; ++i) past_view.push_back(repaired_from(false));
    (void)give(past_view[0]);
    const std::uint32_t* in_view_at = give(in_view);
    (void)give(past_view[1]);
    const std::uint32_t* last_job_at = give(past_view[2]);
    EXPECT_EQ(buffers.bytes_kept(), 2u * 1024 * 4);

    {
        const TileBuffers::ViewRepair repair(buffers);
        EXPECT_EQ(buffers.take(1024).data(), last_job_at);
    }
    gui::Image tile{32, 32, std::vector<std::uint32_t>(1024)};
    tile.redrawn = gui::Image::Redrawn{in_view, 0, 1, 0, 32};
    const auto earlier = buffers.take_earlier(tile);
    ASSERT_TRUE(earlier);
    EXPECT_EQ(earlier->buffer.pixels.data(), in_view_at);

    // A job that finds none of its own takes another job's rather than fresh memory, never one in view's.
    const auto other_in_view = repaired_from(true);
    const auto other_past_view = repaired_from(false);
    (void)give(other_in_view);
    const std::uint32_t* other_job_at = give(other_past_view);
    EXPECT_EQ(buffers.take(1024).data(), other_job_at);
    (void)buffers.take(1024);
    EXPECT_EQ(buffers.bytes_kept(), 1024u * 4);
}

// A tile image `side` pixels square, each pixel its index.
std::shared_ptr<const gui::Image> counted_image(int side) {
    gui::Image image{side, side, std::vector<std::uint32_t>(std::size_t(side) * side)};
    for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = std::uint32_t(i);
    return std::make_shared<const gui::Image>(std::move(image));
}

// A view repair's tile with no buffer kept holding an earlier rendering would copy its whole image while
// the frame waits: it finds a buffer made ready holding that image, and copies nothing.
// One kept that holds an earlier rendering is left to its tile; none made is held past the repair.
TEST(TileBuffers, ATileInViewWithNoEarlierRenderingKeptFindsItsImageCopiedBeforeTheFrame) {
    constexpr int kSide = 256;
    TileBuffers buffers;
    const auto whole = counted_image(kSide), other = counted_image(kSide);
    auto earlier = std::make_shared<const gui::Image>();
    gui::Image repaired = *counted_image(kSide);
    repaired.redrawn = gui::Image::Redrawn{earlier, 10, 20, 0, kSide};
    const auto with_earlier = std::make_shared<const gui::Image>(std::move(repaired));
    buffers.repaired_from(earlier);
    const std::weak_ptr<const gui::Image> held = earlier;
    earlier.reset();
    buffers.give(std::vector<std::uint32_t>(std::size_t(kSide) * kSide), held);
    const std::size_t kept = buffers.bytes_kept();
    ASSERT_GT(kept, 0u);

    const std::shared_ptr<const gui::Image> bases[] = {whole, with_earlier};
    EXPECT_EQ(buffers.plan_ready(bases), 1u);
    EXPECT_EQ(buffers.plan_ready(bases), 0u);  // already planned
    buffers.make_one_ready();
    EXPECT_EQ(buffers.bytes_kept(), kept + whole->pixels.size() * 4);
    {
        const TileBuffers::ViewRepair repair(buffers);
        auto ready = buffers.take_earlier(*whole);
        ASSERT_TRUE(ready);
        EXPECT_EQ(ready->buffer.pixels, whole->pixels);
        ASSERT_TRUE(ready->buffer.stale);
        EXPECT_FALSE(ready->buffer.stale->has_area());
        auto own = buffers.take_earlier(*with_earlier);
        ASSERT_TRUE(own);
        EXPECT_EQ(own->buffer.stale->y0, 10.0);
        EXPECT_EQ(own->buffer.stale->y1, 20.0);
        EXPECT_EQ(buffers.bytes_kept(), 0u);
    }

    // Those the repair leaves go with it, whether made, or begun after it and made once it ended.
    const std::shared_ptr<const gui::Image> two[] = {whole, other};
    EXPECT_EQ(buffers.plan_ready(two), 2u);
    buffers.make_one_ready();
    EXPECT_GT(buffers.bytes_kept(), 0u);
    { const TileBuffers::ViewRepair repair(buffers); }
    EXPECT_EQ(buffers.bytes_kept(), 0u);
    buffers.make_one_ready();
    EXPECT_EQ(buffers.bytes_kept(), 0u);

    // One no thread began is left to the repair, which then copies the image itself; the plan holds the
    // images no longer.
    const long holders = whole.use_count() + other.use_count();
    EXPECT_EQ(buffers.plan_ready(two), 2u);
    {
        const TileBuffers::ViewRepair repair(buffers);
        EXPECT_FALSE(buffers.take_earlier(*other));
        buffers.make_one_ready();
        EXPECT_FALSE(buffers.take_earlier(*other));
        EXPECT_TRUE(buffers.take_earlier(*whole));
    }
    buffers.make_one_ready();
    EXPECT_EQ(buffers.bytes_kept(), 0u);
    EXPECT_EQ(whole.use_count() + other.use_count(), holders);
}

// A tile's repair waits for the buffer another thread is making for it rather than copying its image too:
// each gets the image's pixels or, when no thread began it, nothing, and none is held after.
TEST(TileBuffers, ARepairWaitsForTheBufferBeingMadeForItsTile) {
    const auto a = counted_image(256), b = counted_image(256);
    const std::shared_ptr<const gui::Image> bases[] = {a, b};
    for (int round = 0; round < 20; ++round) {
        TileBuffers buffers;
        ASSERT_EQ(buffers.plan_ready(bases), 2u);
        std::thread maker([&] {
            buffers.make_one_ready();
            buffers.make_one_ready();
        });
        {
            const TileBuffers::ViewRepair repair(buffers);
            for (const auto& base : bases) {
                const auto ready = buffers.take_earlier(*base);
                if (ready) {
                    EXPECT_EQ(ready->buffer.pixels, base->pixels);
                }
            }
        }
        maker.join();
        EXPECT_EQ(buffers.bytes_kept(), 0u);
    }
}

// An image's buffer goes back with a weak reference to the image, which keeps the image's deleter; the
// buffers must still go once nothing else holds them.
TEST(TileBuffers, AreLetGoOfWithTheirFactoryThoughTheyHoldBuffersOfImages) {
    auto buffers = std::make_shared<TileBuffers>();
    const std::weak_ptr<TileBuffers> watched = buffers;
    {
        const TileImageFactory factory(buffers);
        (void)buffers->take(4);
        layout::scene::TilePixels pixels;
        pixels.pixels = {1, 2, 3, 4};
        pixels.width = pixels.height = 2;
        TileImage image = factory.make_image(std::move(pixels)).image;
        image.reset();
        EXPECT_EQ(buffers->bytes_kept(), 4u * sizeof(std::uint32_t));
    }
    buffers.reset();
    EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace canvas::pool
