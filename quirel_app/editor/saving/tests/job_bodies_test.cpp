#include "quirel_app/editor/saving/job_bodies.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace quirel_app::editor {
namespace {

TEST(JobBodies, NoPagesGiveNoThumbnails) {
    EXPECT_TRUE(render_thumbnails_job({}, std::make_shared<layout::scene::RasterCache>()).empty());
}

// A render holds its pages weakly: one whose cell a later step replaced while it ran is left out, so that
// the render keeps no composition that step no longer shows.
TEST(JobBodies, AThumbnailRenderLeavesOutPagesNoStepHoldsAnyMore) {
    auto scene_of = [](std::uint64_t page) {
        layout::scene::PageScene scene;
        scene.page_index = page;
        scene.width = 100;
        scene.height = 200;
        return std::make_shared<const layout::scene::PageSceneCell>(
            std::make_shared<const layout::scene::PageScene>(scene));
    };
    const layout::scene::SharedPageSceneCell kept = scene_of(0);
    layout::scene::SharedPageSceneCell replaced = scene_of(1);
    const PageScenes pages{{0, kept}, {1, replaced}};
    replaced.reset();
    const ThumbnailResults results =
        render_thumbnails_job(pages, std::make_shared<layout::scene::RasterCache>());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.front().page, 0u);
    EXPECT_EQ(results.front().scene, kept->serial());
}

TEST(JobBodies, APackageWriteWaitsForTheEarlierOneAndAFailureStillPassesTheTurn) {
    auto order = std::make_shared<SaveOrder>();
    std::mutex mutex;
    std::vector<std::string> written;
    auto writer = [&](std::string name, bool fails) -> PackageWriter {
        return [&, name, fails](const std::filesystem::path&, doc::PackageContents&,
                                const doc::ThumbnailSource&, bool) -> std::expected<void, doc::SystemError> {
            std::lock_guard lock(mutex);
            written.push_back(name);
            if (fails) return std::unexpected(doc::SystemError::from_errno(ENOSPC, "full"));
            return {};
        };
    };
    const std::uint64_t first = order->take_ticket();
    const std::uint64_t second = order->take_ticket();
    SaveResult later;
    std::thread waiting([&] {
        later = write_package_job({"b", {}, {}, false, writer("second", false), order, second});
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    {
        std::lock_guard lock(mutex);
        EXPECT_TRUE(written.empty()) << "the second save wrote before the first";
    }
    const SaveResult earlier = write_package_job({"a", {}, {}, false, writer("first", true), order, first});
    waiting.join();
    EXPECT_FALSE(earlier);
    EXPECT_TRUE(later);
    EXPECT_EQ(written, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
}  // namespace quirel_app::editor
