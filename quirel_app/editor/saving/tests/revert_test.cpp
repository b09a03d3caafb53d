#include "quirel_app/editor/saving/revert.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "quirel_app/editor/history_stepping.hpp"
#include "quirel_app/editor/saving/tests/saving_fixture.hpp"

namespace quirel_app::editor {
namespace {

using namespace std::chrono_literals;

struct Revert : testing::SavingFixture {
    std::filesystem::path file = folder.path() / "Kept.qrld";

    Revert() {
        std::ofstream(file) << "x";
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { open_path(e, file, w, cx); });
    }
    void revert() {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            finish_revert(e, e.current()->serial(), file, w, cx);
        });
    }
};

TEST_F(Revert, NothingIsLeftToUndoAfterARevert) {
    edit();
    edit();
    revert();
    const auto& history = tab().history();
    EXPECT_EQ(history.steps.size(), 1u);
    EXPECT_EQ(history.saved_step, history.current_step);
    EXPECT_FALSE(tab().caret);
    const auto before = read().tabs[0].history().current_step;
    run([](Editor& e, gui::Window& w, EditorContext& cx) { step_history(e, true, w, cx); });
    EXPECT_EQ(tab().history().current_step, before);
    EXPECT_TRUE(needs_no_question(tab()));
}

TEST_F(Revert, AFileGoneSinceShowsTheStickyErrorAndKeepsTheHistory) {
    edit();
    std::filesystem::remove(file);
    revert();
    EXPECT_EQ(tab().history().steps.size(), 2u);
    ASSERT_TRUE(toast());
    EXPECT_TRUE(toast()->sticky);
}

struct Recovery : testing::SavingFixture {
    doc::RecoveryEntry entry(const std::string& document, const std::string& name) {
        return doc::RecoveryEntry{session_folder,
                                  session_folder / document,
                                  session_folder / (document + ".json"),
                                  name,
                                  std::nullopt,
                                  0};
    }
    std::vector<std::string> prompt_details() {
        std::vector<std::string> details;
        for (const auto& request : panels->requests())
            if (const auto* prompt = std::get_if<gui_kit::PromptOptions>(&request))
                details.push_back(prompt->detail.value_or(""));
        return details;
    }
};

TEST_F(Recovery, OnlyJournalsAreOfferedAllNamedInOnePrompt) {
    const std::vector<doc::RecoveryEntry> entries = {entry("3.journal", "Menu"), entry("4.journals", "Odd"),
                                                     entry("5", "Bare"), entry("6.journal", "Flyer")};
    EXPECT_EQ(journal_entries(entries).size(), 2u);
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { open_startup_documents(e, {}, entries, w, cx); });
    h.app.run_until_idle();
    EXPECT_EQ(prompt_details(),
              std::vector<std::string>{"Folvane closed before Menu, Flyer was saved. A copy was kept."});
}

// A child journals an edit and is killed; the next start offers the entry once, and "Later" keeps it.
TEST_F(Recovery, AKilledChildsJournalIsOfferedOnceAndLaterKeepsIt) {
    const auto recovery = folder.path() / "recovery";
    const std::string recovery_text = recovery.string();
    const char* const arguments[] = {FOLVANE_JOURNAL_CHILD, recovery_text.c_str(), "Killed.qrld", nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, FOLVANE_JOURNAL_CHILD, nullptr, nullptr,
                            const_cast<char* const*>(arguments), environ),
              0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    auto gathered = doc::scan_recovery_folder(recovery);
    ASSERT_EQ(gathered.entries.size(), 1u);
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        open_startup_documents(e, {}, gathered.entries, w, cx);
    });
    h.app.run_until_idle();
    ASSERT_EQ(prompt_details().size(), 1u);
    EXPECT_NE(prompt_details()[0].find("Killed.qrld"), std::string::npos);
    panels->answer_prompt(gui_kit::PromptResult(2u));
    h.app.run_until_idle();
    EXPECT_TRUE(std::filesystem::exists(gathered.entries[0].document));
    EXPECT_TRUE(std::filesystem::exists(gathered.entries[0].info));
    EXPECT_EQ(prompt_details().size(), 1u);

    gathered.locks.clear();
    EXPECT_EQ(doc::scan_recovery_folder(recovery).entries.size(), 1u);
}

}  // namespace
}  // namespace quirel_app::editor
