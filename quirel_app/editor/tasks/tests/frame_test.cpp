#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "gui/tests/settle_until.hpp"
#include "quirel_app/editor/tasks/channel_receive.hpp"
#include "quirel_app/editor/tasks/frame.hpp"
#include "quirel_app/editor/tasks/open_panel_tasks.hpp"
#include "quirel_app/editor/tasks/save_tasks.hpp"
#include "quirel_app/editor/tasks/tests/task_fixture.hpp"

namespace quirel_app::editor::tasks {
namespace {

using namespace std::chrono_literals;
using testing::FollowUpProbe;
using testing::Recorder;
using testing::TaskFixture;

using Frame = TaskFixture;

// One awaitable kind: how a task on it starts, and what makes its result arrive.
struct Kind {
    std::string name;
    std::function<void(TaskFixture&, std::optional<gui::WindowId>)> start;
    std::function<void(TaskFixture&)> arrive;
};

auto note_value(std::string what) {
    return [what](Recorder& r, auto, gui::Window*, gui::Context<Recorder>&) { r.note(what); };
}

// The channel of the receive kind, kept by the fixture's test.
std::optional<base::mpsc::Sender<int>> channel_sender;
// What lets the background kind's job end: it runs until its result is meant to arrive.
std::shared_ptr<std::promise<void>> job_release;

std::vector<Kind> kinds() {
    return {
        {"open panel",
         [](TaskFixture& f, std::optional<gui::WindowId> w) {
             start_task(f.h.app, f.weak(), w, f.open_panel(), chosen_paths, note_value("open"));
         },
         [](TaskFixture& f) { f.panels->answer_open(gui_kit::OpenPanelResult(Paths{"/tmp/a.qrld"})); }},
        {"save panel",
         [](TaskFixture& f, std::optional<gui::WindowId> w) {
             start_task(f.h.app, f.weak(), w, f.save_panel(), chosen_path, note_value("save"));
         },
         [](TaskFixture& f) {
             f.panels->answer_save(gui_kit::SavePanelResult(std::filesystem::path("/tmp/b")));
         }},
        {"prompt",
         [](TaskFixture& f, std::optional<gui::WindowId> w) {
             start_task(f.h.app, f.weak(), w, f.prompt(), pressed_button, note_value("prompt"));
         },
         [](TaskFixture& f) { f.panels->answer_prompt(gui_kit::PromptResult(1u)); }},
        {"background job",
         [](TaskFixture& f, std::optional<gui::WindowId> w) {
             job_release = std::make_shared<std::promise<void>>();
             start_task(f.h.app, f.weak(), w,
                        f.h.app.background_spawn([released = job_release->get_future().share()] {
                            released.wait();
                            return 7;
                        }),
                        EveryOutcome{}, note_value("job"));
         },
         [](TaskFixture&) { job_release->set_value(); }},
        {"timer",
         [](TaskFixture& f, std::optional<gui::WindowId> w) {
             start_task(f.h.app, f.weak(), w, f.h.app.timer(200ms), EveryOutcome{},
                        [](Recorder& r, gui::Window*, gui::Context<Recorder>&) { r.note("timer"); });
         },
         [](TaskFixture& f) { f.h.clock->advance(200ms); }},
        {"channel receive",
         [](TaskFixture& f, std::optional<gui::WindowId> w) {
             auto [sender, receiver] = base::mpsc::unbounded<int>();
             channel_sender = std::move(sender);
             auto next = [r = ChannelReceiver(f.h.app, std::move(receiver))]() mutable { return r.next(); };
             start_task(f.h.app, f.weak(), w, next(), EveryOutcome{},
                        [](Recorder& r, std::optional<int> v, gui::Window*, gui::Context<Recorder>&) {
                            r.note("channel " + std::to_string(v.value_or(-1)));
                        });
         },
         [](TaskFixture&) { (void)channel_sender->send(3); }},
    };
}

// Lets the App run until something was delivered.
bool settle_with_jobs(TaskFixture& f) {
    return gui::testing::settle_until(f.h.app, [&] { return !f.calls().empty(); });
}

TEST_F(Frame, EachKindDeliversOnceOnTheMainThreadInTheWindowAndInTheApplication) {
    for (const std::optional<gui::WindowId> window :
         {std::optional<gui::WindowId>(h.window_id), std::optional<gui::WindowId>()}) {
        for (const Kind& kind : kinds()) {
            SCOPED_TRACE(kind.name);
            target.update(h.app, [](Recorder& r, gui::Context<Recorder>&) { r = Recorder{}; });
            kind.start(*this, window);
            settle();
            EXPECT_TRUE(calls().empty());
            kind.arrive(*this);
            ASSERT_TRUE(settle_with_jobs(*this));
            ASSERT_EQ(calls().size(), 1u);
            EXPECT_EQ(target.read(h.app).threads[0], std::this_thread::get_id());
            advance(1s);
            EXPECT_EQ(calls().size(), 1u);
        }
    }
    EXPECT_EQ(calls()[0], "channel 3");
    channel_sender.reset();
    job_release.reset();
}

// A save-as task whose continuation counts; the follow-up is the probe's.
void save_as(TaskFixture& f, const FollowUpProbe& probe, int& continued) {
    save_as_task<Recorder>(
        f.h.app, f.h.window_id, f.weak(), f.save_panel(), 1, probe.make(),
        [&continued](Recorder&, std::filesystem::path, std::uint32_t, testing::RecordedFollowUp, gui::Window&,
                     gui::Context<Recorder>&) { ++continued; });
}

TEST_F(Frame, ACancelledPanelOrAPromptErrorCallsNothingAndDropsTheFollowUpUnrun) {
    FollowUpProbe probe;
    int continued = 0;
    save_as(*this, probe, continued);
    settle();
    EXPECT_TRUE(probe.held());
    panels->answer_save(gui_kit::SavePanelResult(std::nullopt));
    settle();
    EXPECT_FALSE(probe.held());

    save_as(*this, probe, continued);
    panels->answer_save(gui_kit::SavePanelResult(std::unexpected(gui_kit::PanelError{})));
    settle();
    EXPECT_FALSE(probe.held());

    open_files_task<Recorder>(h.app, h.window_id, weak(), open_panel(),
                              [&](Recorder&, Paths, gui::Window&, gui::Context<Recorder>&) { ++continued; });
    panels->answer_open(gui_kit::OpenPanelResult(std::nullopt));
    start_task(h.app, weak(), h.window_id, prompt(), pressed_button, note_value("prompt"));
    panels->answer_prompt(gui_kit::PromptResult(std::unexpected(gui_kit::PanelError{})));
    settle();

    EXPECT_EQ(continued, 0);
    EXPECT_EQ(*probe.runs, 0);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(panels->requests().size(), 4u);  // nothing further was shown
}

TEST_F(Frame, AWindowClosedOrATargetReleasedDropsTheResultWithoutALogLine) {
    FollowUpProbe probe;
    int continued = 0;
    save_as(*this, probe, continued);
    settle();
    h.app.close_window(h.window_id);
    settle();
    panels->answer_save(gui_kit::SavePanelResult(std::filesystem::path("/tmp/c.qrld")));
    settle();
    EXPECT_EQ(continued, 0);
    EXPECT_FALSE(probe.held());

    // A released target, in the application's context.
    auto other = h.app.new_entity<Recorder>([](gui::Context<Recorder>&) { return Recorder{}; });
    start_task(h.app, other.downgrade(), std::nullopt, h.app.timer(10ms), EveryOutcome{},
               [&](Recorder&, gui::Window*, gui::Context<Recorder>&) { ++continued; });
    settle();
    other = {};
    advance(10ms);
    EXPECT_EQ(continued, 0);
    EXPECT_TRUE(log_lines.empty());
}

TEST_F(Frame, AJobRunsToItsEndWhenItsWindowClosedAndTwoJobsDeliverInTheOrderTheyFinish) {
    auto ran = std::make_shared<std::atomic<int>>(0);
    std::promise<void> release;
    // The task's delivery is dropped when the task ends, after the job's result came back.
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> task_alive = held;
    start_task(h.app, weak(), h.window_id,
               h.app.background_spawn([ran, released = release.get_future().share()] {
                   released.wait();
                   return ++*ran;
               }),
               EveryOutcome{}, [held, note = note_value("closed")](auto&&... a) { note(a...); });
    held.reset();
    settle();
    h.app.close_window(h.window_id);
    release.set_value();
    ASSERT_TRUE(gui::testing::settle_until(h.app, [&] { return task_alive.expired(); }));
    EXPECT_EQ(ran->load(), 1);
    EXPECT_TRUE(calls().empty());

    // The slow job ends only once the quick one was delivered, which it could not be if results
    // came in the order the jobs were started.
    auto quick_delivered = std::make_shared<std::promise<void>>();
    start_task(h.app, weak(), std::nullopt,
               h.app.background_spawn([delivered = quick_delivered->get_future().share()] {
                   (void)delivered.wait_for(60s);
                   return 1;
               }),
               EveryOutcome{}, note_value("slow"));
    start_task(h.app, weak(), std::nullopt, h.app.background_spawn([] { return 2; }), EveryOutcome{},
               [quick_delivered](Recorder& r, int, gui::Window*, gui::Context<Recorder>&) {
                   r.note("quick");
                   quick_delivered->set_value();
               });
    ASSERT_TRUE(gui::testing::settle_until(h.app, [&] { return calls().size() >= 2; }));
    EXPECT_EQ(calls(), (std::vector<std::string>{"quick", "slow"}));
}

TEST(FollowUp, RunsAtMostOnce) {
    gui::testing::Harness h{
        [](gui::Window&, gui::Context<gui::testing::FunctionView>&) { return gui::div().into_element(); }};
    auto target = h.app.new_entity<Recorder>([](gui::Context<Recorder>&) { return Recorder{}; });
    FollowUpProbe probe;
    testing::RecordedFollowUp follow_up = probe.make();
    testing::RecordedFollowUp moved = std::move(follow_up);
    target.update(h.app, [&](Recorder& r, gui::Context<Recorder>& cx) {
        moved(r, h.window(), cx);
        moved(r, h.window(), cx);
    });
    EXPECT_EQ(*probe.runs, 1);
    EXPECT_FALSE(static_cast<bool>(moved));
}

}  // namespace
}  // namespace quirel_app::editor::tasks
