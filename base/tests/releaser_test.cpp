#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "base/releaser.hpp"
#include "base/tests/wait_until.hpp"

namespace {

// Notes the thread it is destroyed on; the first one made with a gate waits at it while destroyed.
struct Watched {
    Watched(std::mutex* mutex, std::vector<std::thread::id>* destroyed_on, std::atomic<bool>* gate = nullptr)
        : mutex(mutex), destroyed_on(destroyed_on), gate(gate) {}
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched&) = delete;
    ~Watched() {
        if (gate)
            while (!gate->load()) std::this_thread::yield();
        const std::scoped_lock lock(*mutex);
        destroyed_on->push_back(std::this_thread::get_id());
    }
    std::mutex* mutex;
    std::vector<std::thread::id>* destroyed_on;
    std::atomic<bool>* gate;
};

TEST(Releaser, LetsGoOnItsOwnThreadAndDrainsWhenDestroyed) {
    std::mutex mutex;
    std::vector<std::thread::id> destroyed_on;
    std::atomic<bool> open{false};
    std::vector<std::weak_ptr<const void>> watched;
    const auto made = [&](std::atomic<bool>* gate = nullptr) {
        auto held = std::make_shared<const Watched>(&mutex, &destroyed_on, gate);
        watched.push_back(held);
        return held;
    };
    const auto count = [&] {
        const std::scoped_lock lock(mutex);
        return destroyed_on.size();
    };

    std::optional<base::Releaser> releaser(std::in_place);
    const std::thread::id releaser_thread = releaser->thread_id();
    ASSERT_NE(releaser_thread, std::this_thread::get_id());

    // The first waits at its gate on the releaser, so every later one is still queued at the close.
    releaser->release(made(&open));
    std::shared_ptr<const Watched> kept = made();
    releaser->release(std::shared_ptr<const void>(kept));
    for (int round = 0; round < 3; ++round) {
        std::vector<std::shared_ptr<const void>> batch;
        for (int i = 0; i < 50; ++i) batch.push_back(made());
        releaser->release(std::move(batch));
        releaser->release(made());
    }
    releaser->release(std::shared_ptr<const void>());
    EXPECT_EQ(count(), 0u) << "the hand-over itself destroys nothing";

    open = true;
    releaser.reset();
    for (std::size_t i = 0; i < watched.size(); ++i)
        EXPECT_EQ(watched[i].expired(), i != 1) << "kept only by the test: " << i;
    EXPECT_EQ(count(), watched.size() - 1);
    for (const std::thread::id on : destroyed_on) EXPECT_EQ(on, releaser_thread);
}

TEST(Releaser, LetsGoWhileItRuns) {
    std::mutex mutex;
    std::vector<std::thread::id> destroyed_on;
    base::Releaser releaser;
    std::weak_ptr<const void> watched;
    {
        auto held = std::make_shared<const Watched>(&mutex, &destroyed_on);
        watched = held;
        releaser.release(std::move(held));
    }
    EXPECT_TRUE(base::testing::wait_until([&] { return watched.expired(); }));
    const std::scoped_lock lock(mutex);
    ASSERT_EQ(destroyed_on.size(), 1u);
    EXPECT_EQ(destroyed_on.front(), releaser.thread_id());
}

TEST(Releaser, RunsItsDrainedStepOnceWhatWasQueuedIsGone) {
    std::mutex mutex;
    std::vector<std::thread::id> destroyed_on;
    std::vector<std::thread::id> drained_on;
    std::vector<std::size_t> destroyed_when_drained;
    std::optional<base::Releaser> releaser(std::in_place, [&] {
        const std::scoped_lock lock(mutex);
        drained_on.push_back(std::this_thread::get_id());
        destroyed_when_drained.push_back(destroyed_on.size());
    });
    const std::thread::id releaser_thread = releaser->thread_id();
    const auto drains = [&] {
        const std::scoped_lock lock(mutex);
        return drained_on.size();
    };
    EXPECT_EQ(drains(), 0u) << "nothing released, nothing to give back";

    std::vector<std::shared_ptr<const void>> batch;
    for (int i = 0; i < 20; ++i) batch.push_back(std::make_shared<const Watched>(&mutex, &destroyed_on));
    releaser->release(std::move(batch));
    ASSERT_TRUE(base::testing::wait_until([&] { return drains() > 0; }));
    releaser->release(std::make_shared<const Watched>(&mutex, &destroyed_on));
    releaser.reset();

    const std::scoped_lock lock(mutex);
    ASSERT_EQ(destroyed_on.size(), 21u);
    ASSERT_FALSE(drained_on.empty());
    for (const std::thread::id on : drained_on) EXPECT_EQ(on, releaser_thread);
    EXPECT_EQ(destroyed_when_drained.front(), 20u) << "the first batch was gone before its drained step";
    EXPECT_EQ(destroyed_when_drained.back(), 21u) << "what was queued at the close too";
}

}  // namespace
