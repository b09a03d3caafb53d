#include "quirel_app/editor/tasks/close_prompt.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"

namespace quirel_app::editor::tasks {
namespace {

// The editor's close prompt, served by the task: shown in the editor's window, its answer handed on
// with the tab's serial and the caller's continuation as the follow-up.
struct ClosePromptService : ::testing::Test {
    shell::testing::TempFolder folder;
    platform::testing::EnvironmentGuard data_home{"XDG_DATA_HOME", folder.path().string()};
    gui::testing::Harness h{
        [](gui::Window&, gui::Context<gui::testing::FunctionView>&) { return gui::div().into_element(); }};
    std::shared_ptr<gui_kit::ScriptedPanels> panels = std::make_shared<gui_kit::ScriptedPanels>();
    std::vector<std::pair<gui_kit::PromptResult, std::uint32_t>> answers;
    int resumed = 0;
    gui::Entity<Editor> editor;

    ClosePromptService() {
        gui_kit::set_panel_backend(h.app, panels);
        auto services = testing::recording_services(std::make_shared<testing::ServiceLog>());
        services->close_prompt_task =
            close_prompt_service([this](Editor& e, gui_kit::PromptResult answer, std::uint32_t serial,
                                        FollowUp follow_up, gui::Window& w, EditorContext& cx) {
                answers.emplace_back(answer, serial);
                if (answer == gui_kit::PromptResult(1u)) follow_up(e, w, cx);
            });
        editor = new_editor(h.app, h.window_id, {{}, {}, services, nullptr});
        editor.update(h.app, [&](Editor& e, EditorContext& cx) {
            open_new_document(e, testing::sample_state(), "Menu", no_sample, h.window(), cx);
        });
    }
    void ask() {
        editor.update(h.app, [&](Editor& e, EditorContext& cx) {
            confirm_close_document(e, e.tabs[0].serial(), h.window(), cx,
                                   [this](Editor&, gui::Window&, EditorContext&) { ++resumed; });
        });
        h.app.run_until_idle();
    }
};

TEST_F(ClosePromptService, ThePromptIsShownAndEveryAnswerReachesTheContinuation) {
    ask();
    ASSERT_EQ(panels->requests().size(), 1u);
    const auto& shown = std::get<gui_kit::PromptOptions>(panels->requests()[0]);
    EXPECT_EQ(shown.title, "Save the changes to “Menu.qrld” before closing?");
    ASSERT_EQ(shown.buttons.size(), 3u);
    panels->answer_prompt(gui_kit::PromptResult(1u));
    h.app.run_until_idle();
    const std::uint32_t serial = editor.read(h.app).tabs[0].serial();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].second, serial);
    EXPECT_EQ(resumed, 1);

    ask();
    panels->answer_prompt(gui_kit::PromptResult(std::unexpected(gui_kit::PanelError{})));
    h.app.run_until_idle();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[1].first.has_value());
    EXPECT_EQ(resumed, 1);
}

}  // namespace
}  // namespace quirel_app::editor::tasks
