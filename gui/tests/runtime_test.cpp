#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "gui/app.hpp"
#include "gui/tests/settle_until.hpp"
#include "gui/window.hpp"

namespace gui {
namespace {

struct Counter {
    int value = 0;
};

struct Changed {
    int to;
};

struct Theme {
    bool dark = false;
};

struct Fixture : ::testing::Test {
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    App app{options()};
    AppOptions options() {
        AppOptions o;
        o.clock = clock;
        return o;
    }
};

using Runtime = Fixture;

TEST_F(Runtime, WeakUpdateAfterReleaseFailsCleanly) {
    WeakEntity<Counter> weak;
    {
        Entity<Counter> counter = app.new_entity<Counter>([](Context<Counter>&) { return Counter{1}; });
        weak = counter.downgrade();
        auto result = weak.update(app, [](Counter& c, Context<Counter>&) { return ++c.value; });
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, 2);
    }
    app.run_until_idle();
    auto result = weak.update(app, [](Counter& c, Context<Counter>&) { return ++c.value; });
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().is<EntityReleased>());
    EXPECT_EQ(result.error().to_string(), "the entity was released");
}

TEST_F(Runtime, UpdatesAfterQuitOrThroughAClosedWindowFail) {
    Entity<Counter> counter = app.new_entity<Counter>([](Context<Counter>&) { return Counter{}; });
    const WindowId window = app.open_window({}, [](Window&, App&) { return AnyView(); });
    app.close_window(window);
    auto closed = app.update_window(window, [](Window&, App&) { return 1; });
    ASSERT_FALSE(closed.has_value());
    EXPECT_TRUE(closed.error().is<WindowClosed>());
    EXPECT_TRUE(app.windows().empty());

    int quit_observed = 0;
    auto on_quit = app.on_quit([&](App&) { ++quit_observed; });
    app.quit();
    EXPECT_EQ(quit_observed, 1);
    auto stopped = counter.downgrade().update(app, [](Counter&, Context<Counter>&) {});
    ASSERT_FALSE(stopped.has_value());
    EXPECT_TRUE(stopped.error().is<AppStopped>());
}

TEST_F(Runtime, GlobalMarkedThreeTimesInOneUpdateNotifiesOnce) {
    app.set_global(Theme{});
    int calls = 0;
    auto observation = app.observe_global<Theme>([&](App&) { ++calls; });
    Entity<Counter> counter = app.new_entity<Counter>([](Context<Counter>&) { return Counter{}; });
    counter.update(app, [](Counter&, Context<Counter>& cx) {
        for (int i = 0; i < 3; ++i) cx.app().update_global<Theme>([](Theme& t, App&) { t.dark = !t.dark; });
        return 0;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(app.global<Theme>().dark);
    app.update_global<Theme>([](Theme&, App&) {});
    EXPECT_EQ(calls, 2);
}

TEST_F(Runtime, NotifyObserveEmitSubscribeAndEndedSubscriptions) {
    Entity<Counter> source = app.new_entity<Counter>([](Context<Counter>&) { return Counter{}; });
    std::vector<std::string> seen;
    struct Watcher {
        Subscription observation;
        Subscription subscription;
    };
    Entity<Watcher> watcher = app.new_entity<Watcher>([&](Context<Watcher>& cx) {
        Watcher w;
        w.observation = cx.observe<Counter>(source, [&](Watcher&, Entity<Counter> e, Context<Watcher>& c) {
            seen.push_back("notified " + std::to_string(e.read(c.app()).value));
        });
        w.subscription = cx.subscribe<Changed, Counter>(
            source, [&](Watcher&, Entity<Counter>, const Changed& ev, Context<Watcher>&) {
                seen.push_back("changed " + std::to_string(ev.to));
            });
        return w;
    });
    source.update(app, [](Counter& c, Context<Counter>& cx) {
        c.value = 5;
        cx.notify();
        cx.emit(Changed{5});
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"notified 5", "changed 5"}));

    // A dropped subscription stops; a released watcher stops too.
    watcher.update(app, [](Watcher& w, Context<Watcher>&) { w.subscription = {}; });
    source.update(app, [](Counter&, Context<Counter>& cx) {
        cx.notify();
        cx.emit(Changed{6});
    });
    EXPECT_EQ(seen.size(), 3u);
    watcher = {};
    app.run_until_idle();
    source.update(app, [](Counter&, Context<Counter>& cx) { cx.notify(); });
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Runtime, DeferRunsAfterTheUpdateThatAskedForIt) {
    Entity<Counter> counter = app.new_entity<Counter>([](Context<Counter>&) { return Counter{}; });
    std::vector<int> order;
    counter.update(app, [&](Counter& c, Context<Counter>& cx) {
        cx.defer([&](Counter& deferred, Context<Counter>&) { order.push_back(deferred.value); });
        c.value = 7;
        order.push_back(0);
    });
    EXPECT_EQ(order, (std::vector<int>{0, 7}));
}

Task<void> record_after(App& app, Duration delay, int id, std::vector<int>& out) {
    co_await app.timer(delay);
    out.push_back(id);
}

TEST_F(Runtime, TimersFireInDeadlineOrderOnTheFakeClock) {
    std::vector<int> fired;
    app.spawn(record_after(app, std::chrono::milliseconds(30), 3, fired)).detach();
    app.spawn(record_after(app, std::chrono::milliseconds(10), 1, fired)).detach();
    app.spawn(record_after(app, std::chrono::milliseconds(20), 2, fired)).detach();
    app.spawn(record_after(app, std::chrono::milliseconds(20), 4, fired)).detach();
    app.run_until_idle();
    EXPECT_TRUE(fired.empty());
    clock->advance(std::chrono::milliseconds(15));
    app.run_until_idle();
    EXPECT_EQ(fired, (std::vector<int>{1}));
    clock->advance(std::chrono::milliseconds(100));
    app.run_until_idle();
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 4, 3}));
}

Task<int> compute_in_background(App& app, std::thread::id main, bool& resumed_on_main) {
    const int value =
        co_await app.background_spawn([main] { return std::this_thread::get_id() == main ? -1 : 42; });
    resumed_on_main = std::this_thread::get_id() == main;
    co_return value;
}

TEST_F(Runtime, BackgroundResultResumesItsTaskOnTheMainThread) {
    bool resumed_on_main = false;
    Task<int> task = app.spawn(compute_in_background(app, std::this_thread::get_id(), resumed_on_main));
    ASSERT_TRUE(gui::testing::settle_until(app, [&] { return task.is_done(); }));
    EXPECT_EQ(task.take_result(), 42);
    EXPECT_TRUE(resumed_on_main);
}

TEST_F(Runtime, DroppedUndetachedTaskIsCancelled) {
    std::vector<int> fired;
    {
        Task<void> dropped = app.spawn(record_after(app, std::chrono::milliseconds(10), 1, fired));
        app.run_until_idle();  // started, now waiting on its timer
    }
    Task<void> never_started = app.spawn(record_after(app, std::chrono::milliseconds(10), 2, fired));
    never_started = {};
    app.spawn(record_after(app, std::chrono::milliseconds(10), 3, fired)).detach();
    app.run_until_idle();
    clock->advance(std::chrono::milliseconds(50));
    app.run_until_idle();
    EXPECT_EQ(fired, (std::vector<int>{3}));
}

TEST_F(Runtime, ChannelSendersOnOtherThreadsWakeTheLoop) {
    auto [sender, receiver] = base::mpsc::unbounded<int>();
    std::vector<int> received;
    auto subscription = app.receive<int>(std::move(receiver), [&](App&, int v) { received.push_back(v); });
    std::thread producer([sender = std::move(sender)]() mutable {
        for (int i = 1; i <= 3; ++i) (void)sender.send(i);
    });
    producer.join();
    app.run_until_idle();
    EXPECT_EQ(received, (std::vector<int>{1, 2, 3}));
}

TEST_F(Runtime, AnEndedChannelSubscriptionDropsWhatIsStillQueued) {
    auto [sender, receiver] = base::mpsc::unbounded<std::shared_ptr<int>>();
    auto queued = std::make_shared<int>(1);
    ASSERT_TRUE(sender.send(queued));
    int received = 0;
    auto subscription = app.receive<std::shared_ptr<int>>(std::move(receiver),
                                                          [&](App&, std::shared_ptr<int>) { ++received; });
    subscription = Subscription();
    EXPECT_EQ(queued.use_count(), 1);
    EXPECT_FALSE(sender.send(queued));
    app.run_until_idle();
    EXPECT_EQ(received, 0);
}

TEST_F(Runtime, WindowsAndTheirClosedObservers) {
    std::vector<WindowId> closed;
    auto observer = app.on_window_closed([&](App&, WindowId id) { closed.push_back(id); });
    const WindowId a = app.open_window({}, [](Window&, App&) { return AnyView(); });
    const WindowId b = app.open_window({}, [](Window&, App&) { return AnyView(); });
    EXPECT_EQ(app.windows(), (std::vector<WindowId>{a, b}));
    app.close_window(a);
    EXPECT_EQ(closed, (std::vector<WindowId>{a}));
    EXPECT_EQ(app.windows(), (std::vector<WindowId>{b}));
}

struct Save {};

TEST_F(Runtime, AppActionListenersRunInTheirPhaseAndNextFrameCallbacksOnce) {
    std::vector<std::string> order;
    auto capture =
        app.on_action<Save>(DispatchPhase::Capture, [&](const Save&, App&) { order.push_back("capture"); });
    auto bubble =
        app.on_action<Save>(DispatchPhase::Bubble, [&](const Save&, App&) { order.push_back("bubble"); });
    const WindowId id = app.open_window({}, [](Window&, App&) { return AnyView(); });
    app.window(id)->dispatch_action(Save{}, app);
    EXPECT_EQ(order, (std::vector<std::string>{"capture", "bubble"}));

    int frames = 0;
    app.run_until_idle();
    app.on_next_frame([&](App&) { ++frames; });
    app.refresh_windows();
    app.run_until_idle();
    app.refresh_windows();
    app.run_until_idle();
    EXPECT_EQ(frames, 1);
}

// What a real window shows: the frames it was handed, counted.
struct ShownFrames final : WindowBackend {
    std::uint64_t last = 0;
    void set_title(const std::string&) override {}
    void set_minimum_size(Size) override {}
    bool is_fullscreen() const override { return false; }
    void set_fullscreen(bool) override {}
    void minimize() override {}
    void toggle_zoom() override {}
    void start_move(std::optional<Point>) override {}
    void set_cursor(CursorStyle) override {}
    void activate() override {}
    void show_frame(Window& window) override { last = window.frame_count(); }
};

// A frame is on screen as soon as it is drawn: work that falls due after it in the same round, such as
// the next slice of a long layout, does not hold it back.
TEST_F(Runtime, AFrameIsShownBeforeTheWorkThatFollowsIt) {
    const WindowId id = app.open_window({}, [](Window&, App&) { return AnyView(); });
    ShownFrames backend;
    app.window(id)->set_backend(&backend);
    app.run_until_idle();
    EXPECT_EQ(backend.last, app.window(id)->frame_count());

    std::optional<std::uint64_t> shown_when_work_ran;
    app.on_next_frame([&](App& a) { a.post([&](App&) { shown_when_work_ran = backend.last; }); });
    app.refresh_windows();
    app.run_until_idle();
    ASSERT_TRUE(shown_when_work_ran);
    EXPECT_EQ(*shown_when_work_ran, app.window(id)->frame_count());
    app.window(id)->set_backend(nullptr);
}

// What an edit replaced is let go once the frame after it is on screen, not before, and not on the
// window's thread; with no frame drawn, only the last few wait.
TEST_F(Runtime, WhatIsReleasedAfterAFrameLivesUntilTheFrameIsShown) {
    const WindowId id = app.open_window({}, [](Window&, App&) { return AnyView(); });
    ShownFrames backend;
    app.window(id)->set_backend(&backend);
    app.run_until_idle();
    auto released_on = std::make_shared<std::atomic<std::thread::id>>();
    std::shared_ptr<int> replaced(new int(1), [released_on](int* spent) {
        released_on->store(std::this_thread::get_id());
        delete spent;
    });
    const std::weak_ptr<int> watched = replaced;
    app.release_after_frame(std::move(replaced));
    app.run_until_idle();
    EXPECT_FALSE(watched.expired()) << "no frame was drawn";
    app.refresh_windows();
    app.run_until_idle();
    EXPECT_EQ(backend.last, app.window(id)->frame_count());
    EXPECT_TRUE(gui::testing::settle_until(app, [&] { return watched.expired(); }));
    EXPECT_NE(released_on->load(), std::this_thread::get_id());

    std::vector<std::weak_ptr<int>> many;
    for (int i = 0; i < 20; ++i) {
        auto held = std::make_shared<int>(i);
        many.push_back(held);
        app.release_after_frame(std::move(held));
    }
    EXPECT_TRUE(many.front().expired()) << "the oldest go without a frame";
    EXPECT_FALSE(many.back().expired());
    app.window(id)->set_backend(nullptr);
}

}  // namespace
}  // namespace gui
