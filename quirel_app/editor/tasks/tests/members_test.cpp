#include <chrono>
#include <string>

#include "quirel_app/editor/tasks/app_loops.hpp"
#include "quirel_app/editor/tasks/close_prompt.hpp"
#include "quirel_app/editor/tasks/save_tasks.hpp"
#include "quirel_app/editor/tasks/tests/task_fixture.hpp"
#include "quirel_app/editor/tasks/tick_tasks.hpp"
#include "quirel_app/editor/tasks/tour_step.hpp"
#include "shell/app_host.hpp"

namespace quirel_app::editor::tasks {
namespace {

using namespace std::chrono_literals;
using testing::FollowUpProbe;
using testing::RecordedFollowUp;
using testing::Recorder;

using Members = testing::TaskFixture;
using Loops = testing::TaskFixture;

TEST_F(Members, RevertGoesOnOnlyWithTheFirstButton) {
    const std::vector<std::pair<gui_kit::PromptResult, bool>> cases{
        {gui_kit::PromptResult(0u), true},
        {gui_kit::PromptResult(1u), false},
        {gui_kit::PromptResult(std::unexpected(gui_kit::PanelError{})), false},
    };
    for (const auto& [answer, goes_on] : cases) {
        target.update(h.app, [](Recorder& r, gui::Context<Recorder>&) { r = Recorder{}; });
        revert_task<Recorder>(
            h.app, weak(), prompt(), 7, "/tmp/a.qrld",
            [](Recorder& r, std::uint32_t id, std::filesystem::path path, gui::Context<Recorder>&) {
                r.note(std::to_string(id) + " " + path.string());
            });
        panels->answer_prompt(answer);
        settle();
        EXPECT_EQ(calls(), goes_on ? std::vector<std::string>{"7 /tmp/a.qrld"} : std::vector<std::string>{});
    }
}

TEST_F(Members, TheClosePromptHandsOnEveryAnswerAndAnErrorWithItsFollowUp) {
    const std::vector<gui_kit::PromptResult> answers{
        gui_kit::PromptResult(0u), gui_kit::PromptResult(1u), gui_kit::PromptResult(2u),
        gui_kit::PromptResult(std::unexpected(gui_kit::PanelError{}))};
    FollowUpProbe probe;
    for (const auto& answer : answers) {
        close_prompt_task<Recorder>(
            h.app, h.window_id, weak(), prompt(), 9, probe.make(),
            [](Recorder& r, gui_kit::PromptResult got, std::uint32_t id, RecordedFollowUp follow_up,
               gui::Window& w, gui::Context<Recorder>& cx) {
                r.note((got ? std::to_string(*got) : "error") + " " + std::to_string(id));
                follow_up(r, w, cx);
            });
        panels->answer_prompt(answer);
    }
    settle();
    EXPECT_EQ(calls(), (std::vector<std::string>{"0 9", "1 9", "2 9", "error 9"}));
    EXPECT_EQ(*probe.runs, 4);
}

TEST_F(Members, TheRecoveryPromptHandsEachAnswerWithItsEntries) {
    doc::RecoveryEntry flyer;
    flyer.name = "Flyer";
    doc::RecoveryEntry menu;
    menu.name = "Menu";
    for (std::size_t answer : {0u, 1u, 2u}) {
        recovery_prompt_task<Recorder>(
            h.app, weak(), prompt(), {flyer, menu},
            [](Recorder& r, std::size_t got, RecoveryEntries entries, gui::Context<Recorder>&) {
                r.note(std::to_string(got) + " " + entries[0].name + "," + entries[1].name);
            });
        panels->answer_prompt(gui_kit::PromptResult(answer));
    }
    settle();
    EXPECT_EQ(calls(), (std::vector<std::string>{"0 Flyer,Menu", "1 Flyer,Menu", "2 Flyer,Menu"}));
}

TEST_F(Members, TheEditorTicksEveryHalfSecondUntilItIsReleased) {
    auto editor = h.app.new_entity<Recorder>([](gui::Context<Recorder>&) { return Recorder{}; });
    auto token = std::make_shared<int>(0);
    editor_tick_task<Recorder>(h.app, editor.downgrade(),
                               [token](Recorder& r, gui::Context<Recorder>&) { r.note("tick"); });
    settle();
    advance(499ms);
    EXPECT_TRUE(editor.read(h.app).calls.empty());
    advance(1ms);
    EXPECT_EQ(editor.read(h.app).calls.size(), 1u);
    advance(500ms);
    advance(500ms);
    EXPECT_EQ(editor.read(h.app).calls.size(), 3u);
    editor = {};
    advance(500ms);
    EXPECT_EQ(token.use_count(), 1);  // the loop ended with its continuation
}

TEST_F(Members, ATourStepShowsAfter350Milliseconds) {
    tour_step_task<Recorder>(
        h.app, h.window_id, weak(), {"tools", "Tools", "Pick a tool."},
        [](Recorder& r, ui::components::tour::TourStep step, gui::Window&, gui::Context<Recorder>&) {
            r.note(step.target + "|" + step.title + "|" + step.body);
        });
    settle();
    advance(349ms);
    EXPECT_TRUE(calls().empty());
    advance(1ms);
    EXPECT_EQ(calls(), (std::vector<std::string>{"tools|Tools|Pick a tool."}));
}

// A host that counts quit requests.
class RecordingHost final : public shell::AppHost {
  public:
    int quit_requests = 0;
    void request_quit(gui::App&) override { ++quit_requests; }
    bool has_recent_documents(gui::App&) override { return false; }
    void clear_recent_documents(gui::App&) override {}
    std::vector<shell::AppSettingsPage> extra_settings_pages() const override { return {}; }
    const shell::AppContent* content() const override { return nullptr; }
    std::vector<gui::AnyElement> render_settings_page(std::string_view, gui::App&) override { return {}; }
};

TEST_F(Loops, EachQuitRequestCallsTheHostOnceAndTheLoopEndsWithItsChannel) {
    auto host = std::make_shared<RecordingHost>();
    shell::install_app_host(h.app, host);
    auto [sender, receiver] = base::mpsc::unbounded<QuitRequest>();
    quit_request_task(h.app, std::move(receiver));
    settle();
    EXPECT_EQ(host->quit_requests, 0);
    (void)sender.send({});
    settle();
    EXPECT_EQ(host->quit_requests, 1);
    (void)sender.send({});
    (void)sender.send({});
    settle();
    EXPECT_EQ(host->quit_requests, 3);
    { auto ended = std::move(sender); }
    settle();
    EXPECT_EQ(host->quit_requests, 3);
}

TEST_F(Loops, OpenRequestsArriveInOrderAndAreDroppedWithoutAWindowUntilTheChannelEnds) {
    auto [sender, receiver] = base::mpsc::unbounded<std::vector<std::string>>();
    auto token = std::make_shared<int>(0);
    open_requests_task<Recorder>(h.app, h.window_id, weak(), std::move(receiver),
                                 [token](Recorder& r, std::vector<std::filesystem::path> paths, gui::Window&,
                                         gui::Context<Recorder>&) {
                                     std::string list;
                                     for (const auto& path : paths) list += path.string() + ";";
                                     r.note(list);
                                 });
    (void)sender.send({"/a.qrld", "/b.qrld"});
    (void)sender.send({"/c.qrld"});
    settle();
    EXPECT_EQ(calls(), (std::vector<std::string>{"/a.qrld;/b.qrld;", "/c.qrld;"}));
    h.app.close_window(h.window_id);
    settle();
    (void)sender.send({"/d.qrld"});
    (void)sender.send({"/e.qrld"});
    settle();
    EXPECT_EQ(calls().size(), 2u);
    EXPECT_FALSE(sender.is_closed());
    EXPECT_GT(token.use_count(), 1);
    { auto ended = std::move(sender); }
    settle();
    EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
}  // namespace quirel_app::editor::tasks
