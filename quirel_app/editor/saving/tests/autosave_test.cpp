#include "quirel_app/editor/saving/autosave.hpp"

#include "base/log.hpp"
#include "quirel_app/editor/saving/tests/saving_fixture.hpp"

namespace quirel_app::editor {
namespace {

using namespace std::chrono_literals;

// The tick loop on the fake clock: time moves in the tick's own half-second steps.
struct Autosave : testing::SavingFixture {
    std::vector<std::string> log_lines;
    gui::Instant start = h.app.now();

    Autosave() {
        base::set_log_sink([this](base::LogLevel level, std::string_view target, std::string_view message) {
            log_lines.push_back(base::format_log_line(level, target, message));
        });
        open();
        start_editor_tick(h.app, editor.downgrade());
    }
    ~Autosave() override { base::set_log_sink({}); }

    bool started() { return tab().session.autosave.last_autosave.has_value(); }
    std::chrono::milliseconds since(gui::Instant from) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(h.app.now() - from);
    }
    // Ticks until an autosave starts or the limit passes; the time since `from` when it started.
    std::optional<std::chrono::milliseconds> tick_until_autosave(gui::Instant from,
                                                                 std::chrono::milliseconds limit) {
        while (since(from) <= limit) {
            advance(500ms);
            h.app.run_until_idle();
            if (started()) return since(from);
        }
        return std::nullopt;
    }
    bool written() {
        return settle_until([&] { return !tab().session.autosave.journal_busy; }) &&
               tab().session.autosave.journal_written;
    }
    std::filesystem::path journal() { return session_folder / (std::to_string(serial()) + ".journal"); }
};

TEST_F(Autosave, OneEditIsJournalledAtTheTickThirtySecondsLater) {
    const auto edited = h.app.now();
    edit();
    EXPECT_EQ(tick_until_autosave(edited, 40s), std::optional(30000ms));
    EXPECT_TRUE(written());
    EXPECT_TRUE(std::filesystem::exists(journal()));
    EXPECT_TRUE(std::filesystem::exists(session_folder / (std::to_string(serial()) + ".json")));
    EXPECT_TRUE(has_unsaved_work(read()));
    EXPECT_TRUE(log_lines.empty());
}

TEST_F(Autosave, EditsEveryHalfSecondAreJournalledOneSecondAfterTheLast) {
    for (int i = 0; i < 80; ++i) {
        edit();
        advance(500ms);
        h.app.run_until_idle();
        ASSERT_FALSE(started()) << i;
    }
    const auto last = h.app.now() - 500ms;
    EXPECT_EQ(tick_until_autosave(last, 5s), std::optional(1000ms));
    EXPECT_TRUE(written());
}

TEST_F(Autosave, DuringAGestureNothingIsJournalledButMergesExpire) {
    edit();
    run([](Editor& e, gui::Window&, EditorContext&) { e.gesture = CanvasGesture{Marquee{}}; });
    const auto edited = h.app.now();
    EXPECT_EQ(tick_until_autosave(edited, 40s), std::nullopt);
    EXPECT_FALSE(tab().history().merge_time);
    run([](Editor& e, gui::Window&, EditorContext&) { e.gesture.reset(); });
    advance(500ms);
    h.app.run_until_idle();
    EXPECT_TRUE(started());
}

TEST_F(Autosave, AFailedWriteLogsOneWarningShowsNoToastAndIsRetriedThirtySecondsOn) {
    edit();
    std::filesystem::create_directories(journal() / "state.json");
    const auto edited = h.app.now();
    ASSERT_TRUE(tick_until_autosave(edited, 40s));
    const auto attempt = h.app.now();
    EXPECT_FALSE(written());
    ASSERT_EQ(log_lines.size(), 1u);
    EXPECT_TRUE(
        log_lines[0].starts_with("[WARN quirel_app::editor] the autosave journal could not be written: "))
        << log_lines[0];
    EXPECT_FALSE(toast());
    std::filesystem::remove_all(journal() / "state.json");
    const auto first = tab().session.autosave.last_autosave;
    while (since(attempt) < 29500ms) {
        advance(500ms);
        h.app.run_until_idle();
        ASSERT_EQ(tab().session.autosave.last_autosave, first) << since(attempt).count();
    }
    advance(500ms);
    h.app.run_until_idle();
    EXPECT_NE(tab().session.autosave.last_autosave, first);
    EXPECT_TRUE(written());
    EXPECT_EQ(log_lines.size(), 1u);
}

TEST_F(Autosave, ASavedOrDeclinedTabIsNeverJournalledNorUnsavedWork) {
    EXPECT_FALSE(has_unsaved_work(read()));
    edit();
    EXPECT_TRUE(has_unsaved_work(read()));
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        answer_close_prompt(e, gui_kit::PromptResult(1u), e.current()->serial(), {}, w, cx);
    });
    EXPECT_FALSE(has_unsaved_work(read()));
    EXPECT_EQ(tick_until_autosave(h.app.now(), 35s), std::nullopt);
}

}  // namespace
}  // namespace quirel_app::editor
