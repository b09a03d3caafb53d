#include "quirel_app/editor/saving/quitting.hpp"

#include "quirel_app/editor/saving/autosave.hpp"
#include "quirel_app/editor/saving/tests/saving_fixture.hpp"
#include "shell/app_host.hpp"

namespace quirel_app::editor {
namespace {

using namespace std::chrono_literals;

struct Quitting : testing::SavingFixture {
    Quitting() { install_editor_callbacks(h.app, h.window(), editor.downgrade()); }

    void open_unsaved(const std::string& name) {
        open(testing::sample_state(), name);
        edit();
    }
    std::vector<std::string> prompt_titles() {
        std::vector<std::string> titles;
        for (const auto& request : panels->requests())
            if (const auto* prompt = std::get_if<gui_kit::PromptOptions>(&request))
                titles.push_back(prompt->title);
        return titles;
    }
    void answer(std::size_t button) {
        panels->answer_prompt(gui_kit::PromptResult(button));
        h.app.run_until_idle();
    }
    bool window_open() { return h.app.window(h.window_id) != nullptr; }
};

TEST_F(Quitting, AWindowWithSavedTabsClosesAtOnce) {
    open();
    EXPECT_TRUE(h.window().request_close(h.app));
    EXPECT_TRUE(prompt_titles().empty());
}

TEST_F(Quitting, ClosingAWindowAsksAboutBothUnsavedDocumentsInTabOrderThenCloses) {
    open_unsaved("One");
    open_unsaved("Two");
    EXPECT_FALSE(h.window().request_close(h.app));
    h.app.run_until_idle();
    EXPECT_EQ(prompt_titles(), std::vector<std::string>{"Save the changes to “One.qrld” before closing?"});
    // A second close request while the first asks starts no second walk.
    EXPECT_FALSE(h.window().request_close(h.app));
    h.app.run_until_idle();
    EXPECT_EQ(prompt_titles().size(), 1u);
    answer(1);
    EXPECT_EQ(prompt_titles().size(), 2u);
    EXPECT_EQ(prompt_titles().back(), "Save the changes to “Two.qrld” before closing?");
    EXPECT_TRUE(window_open());
    answer(1);
    EXPECT_FALSE(window_open());
}

TEST_F(Quitting, CancelKeepsTheWindowAndABusyEditorIsAskedAgain) {
    open_unsaved("One");
    EXPECT_FALSE(h.window().request_close(h.app));
    h.app.run_until_idle();
    answer(2);
    EXPECT_TRUE(window_open());
    EXPECT_EQ(read().tabs.size(), 1u);

    // Asked while the editor is being updated: no, and the request comes again after that update.
    bool answered = true;
    run([&](Editor&, gui::Window& w, EditorContext& cx) { answered = w.request_close(cx.app()); });
    EXPECT_FALSE(answered);
    h.app.run_until_idle();
    EXPECT_EQ(prompt_titles().size(), 2u);
    EXPECT_TRUE(window_open());
}

TEST_F(Quitting, AWindowWhoseEditorIsGoneClosesUnasked) {
    auto should_close = editor_window_should_close(gui::WeakEntity<Editor>());
    EXPECT_TRUE(should_close(h.window(), h.app));
}

TEST_F(Quitting, TwoQuitRequestsAskOnceAndTheLastAnswerKeepsTheWorkAndQuits) {
    open_unsaved("One");
    for (int i = 0; i < 2; ++i)
        run([](Editor& e, gui::Window& w, EditorContext& cx) { confirm_quit(e, w, cx); });
    h.app.run_until_idle();
    EXPECT_EQ(prompt_titles().size(), 1u);
    EXPECT_FALSE(h.app.stopped());
    answer(2);
    EXPECT_FALSE(h.app.stopped());
    run([](Editor& e, gui::Window& w, EditorContext& cx) { confirm_quit(e, w, cx); });
    h.app.run_until_idle();
    EXPECT_EQ(prompt_titles().size(), 2u);
    answer(1);
    EXPECT_TRUE(h.app.stopped());
    EXPECT_TRUE(shell::quit_allowed());
}

TEST_F(Quitting, UnsavedWorkIsReadFromEveryWindowWhenAsked) {
    open_unsaved("One");
    const auto other_window =
        h.app.open_window({}, [this](gui::Window&, gui::App&) { return gui::AnyView(h.view); });
    auto clean = new_editor(h.app, other_window, {{}, {}, read().services, nullptr});
    register_editor(h.app, clean.downgrade());
    start_editor_tick(h.app, clean.downgrade());
    advance(500ms);
    h.app.run_until_idle();
    EXPECT_TRUE(has_unsaved_work(h.app));
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        answer_close_prompt(e, gui_kit::PromptResult(1u), e.current()->serial(), {}, w, cx);
    });
    EXPECT_FALSE(has_unsaved_work(h.app));
}

}  // namespace
}  // namespace quirel_app::editor
