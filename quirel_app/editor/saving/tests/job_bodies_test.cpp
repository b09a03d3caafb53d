#include "quirel_app/editor/saving/job_bodies.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace quirel_app::editor {
namespace {

TEST(JobBodies, NoPagesGiveNoThumbnails) {
    EXPECT_TRUE(render_thumbnails_job({}, std::make_shared<layout::scene::RasterCache>()).empty());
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
