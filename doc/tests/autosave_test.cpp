#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "doc/autosave.hpp"
#include "doc/journal_restore.hpp"
#include "doc/recovery_store.hpp"
#include "doc/session_folder.hpp"
#include "doc/tests/fixtures.hpp"
#include "texts/areas/undo.hpp"

namespace doc {
namespace {

using namespace fixtures;
using namespace std::chrono_literals;

constexpr UndoText label = &texts::UndoTexts::undo_move;
const MonotonicTime t0 = MonotonicTime{} + 1000s;

DocumentSession open_session(std::int32_t number, std::string name) {
    DocumentSession session{new_document_history(doc_format::document_from_layout({}), label),
                            {},
                            std::move(name),
                            std::nullopt,
                            {}};
    session.autosave.session_number = number;
    return session;
}

void edit(DocumentSession& session, MonotonicTime now) {
    auto state = doc_format::clone_document_state(session.history.current_state());
    state.layout.next_id += 1;
    ASSERT_TRUE(commit_step(session.history, label, std::move(state), {}, now));
}

// Installs a claimed session folder for the test and puts back what was there.
class AutosaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto claimed = claim_session_folder(data / "recovery");
        ASSERT_TRUE(claimed.has_value());
        folder = claimed->path;
        previous = install_recovery_folder(std::move(claimed));
    }
    void TearDown() override { install_recovery_folder(std::move(previous)); }

    TempDir data;
    std::filesystem::path folder;
    std::optional<RecoveryFolder> previous;
};

TEST(AutosaveDue, FollowsTheIdleAndIntervalRules) {
    struct Case {
        const char* what;
        std::chrono::milliseconds since_first_edit;
        std::chrono::milliseconds since_last_edit;
        std::optional<std::chrono::milliseconds> since_last_autosave;
        bool busy;
        bool due;
    };
    const std::vector<Case> cases = {
        {"interval passed and idle", 30s, 1s, std::nullopt, false, true},
        {"still typing", 40s, 500ms, std::nullopt, false, false},
        {"interval not yet passed", 29s, 5s, std::nullopt, false, false},
        {"autosaved lately", 60s, 5s, 10s, false, false},
        {"autosaved long ago", 60s, 5s, 31s, false, true},
        {"a write runs", 60s, 5s, std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        DocumentSession session = open_session(1, "A");
        const MonotonicTime now = t0 + 100s;
        edit(session, now - c.since_first_edit);
        session.history.last_edit = now - c.since_last_edit;
        if (c.since_last_autosave) session.autosave.last_autosave = now - *c.since_last_autosave;
        session.autosave.journal_busy = c.busy;
        EXPECT_EQ(journal_write_due(session, now), c.due) << c.what;
    }
    DocumentSession saved = open_session(1, "A");
    saved.history.first_pending_edit = t0;
    EXPECT_FALSE(journal_write_due(saved, t0 + 100s));
}

TEST_F(AutosaveTest, WritesTheJournalAndItsRecordOnlyWhenNeeded) {
    std::vector<DocumentSession> sessions;
    sessions.push_back(open_session(1, "Saved"));
    sessions.push_back(open_session(2, "Edited"));
    sessions.push_back(open_session(3, "Dropped"));
    edit(sessions[1], t0);
    edit(sessions[2], t0);
    sessions[2].autosave.no_journal_at = sessions[2].history.edit_count;
    sessions[1].file_path = "/docs/edited.qrl";

    EXPECT_EQ(autosave_session(sessions, 0, t0), AutosaveOutcome::Nothing);
    EXPECT_EQ(autosave_session(sessions, 2, t0), AutosaveOutcome::Nothing);
    EXPECT_EQ(autosave_session(sessions, 9, t0), AutosaveOutcome::Nothing);
    EXPECT_EQ(autosave_session(sessions, 1, t0 + 1s), AutosaveOutcome::Written);
    EXPECT_TRUE(sessions[1].autosave.journal_written);
    EXPECT_EQ(sessions[1].autosave.last_autosave, t0 + 1s);
    EXPECT_FALSE(sessions[1].history.first_pending_edit.has_value());

    const auto entries = list_recovery_entries(folder);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Edited");
    EXPECT_EQ(entries[0].original, std::filesystem::path("/docs/edited.qrl"));
    const auto read = read_journal(entries[0].document);
    ASSERT_TRUE(read.has_value()) << read.error().to_string();
}

TEST_F(AutosaveTest, AFailedWriteIsReportedAndDueAgain) {
    std::vector<DocumentSession> sessions;
    sessions.push_back(open_session(4, "Edited"));
    edit(sessions[0], t0);
    sessions[0].history.last_edit = t0;
    std::filesystem::create_directories(folder / "4.journal");
    write_file(folder / "4.journal" / "chunks", "in the way");
    EXPECT_EQ(autosave_session(sessions, 0, t0 + 40s), AutosaveOutcome::Failed);
    EXPECT_TRUE(journal_write_due(sessions[0], t0 + 40s));
    EXPECT_FALSE(sessions[0].autosave.journal_written);

    EXPECT_EQ(keep_unsaved_work(std::span(sessions), t0 + 41s), AutosaveOutcome::Failed);
    EXPECT_TRUE(std::filesystem::exists(folder));

    std::filesystem::remove(folder / "4.journal" / "chunks");
    auto write = begin_background_journal(sessions[0], t0 + 42s);
    ASSERT_TRUE(write.has_value());
    EXPECT_TRUE(sessions[0].autosave.journal_busy);
    EXPECT_FALSE(journal_write_due(sessions[0], t0 + 100s));
    std::filesystem::create_directories(write->journal.folder / "state.json");
    const auto result = run_background_journal(*write);
    EXPECT_FALSE(result.has_value());
    finish_background_journal(sessions[0], std::move(*write), result);
    EXPECT_FALSE(sessions[0].autosave.journal_busy);
    EXPECT_FALSE(journal_write_due(sessions[0], t0 + 43s));
    EXPECT_FALSE(journal_write_due(sessions[0], t0 + 71s));
    EXPECT_TRUE(journal_write_due(sessions[0], t0 + 72s));
}

// The record goes down before the journal. A write that fails before any got through (a full disk)
// takes it away again, so no start offers a copy that was never kept; after one that got through, the
// copy it kept stays offered.
TEST_F(AutosaveTest, AFailedBackgroundWriteOffersOnlyACopyThatWasKept) {
    DocumentSession session = open_session(8, "Letter");
    edit(session, t0);
    auto first = begin_background_journal(session, t0 + 40s);
    ASSERT_TRUE(first.has_value());
    std::filesystem::create_directories(first->journal.folder / "state.json");
    const auto refused = run_background_journal(*first);
    ASSERT_FALSE(refused.has_value());
    finish_background_journal(session, std::move(*first), refused);
    EXPECT_TRUE(list_recovery_entries(folder).empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "8.json"));

    auto second = begin_background_journal(session, t0 + 80s);
    ASSERT_TRUE(second.has_value());
    const auto kept = run_background_journal(*second);
    ASSERT_TRUE(kept.has_value());
    finish_background_journal(session, std::move(*second), kept);

    // A picture in a frame gives the next write a chunk to put where a file now stands in the way.
    auto state = doc_format::clone_document_state(session.history.current_state());
    layout::model::PictureAsset picture;
    picture.id = 1;
    picture.data = std::vector<std::uint8_t>{1, 2, 3};
    state.layout.assets.push_back(picture);
    layout::model::Item frame;
    frame.id = 2;
    frame.kind = layout::model::ImageFrame{picture.id, layout::model::ImageFit::Manual, {}, 1.0};
    layout::model::Page page;
    page.items.make_mut().push_back(frame);
    state.layout.pages.push_back(page);
    ASSERT_TRUE(commit_step(session.history, label, std::move(state), {}, t0 + 81s));
    auto third = begin_background_journal(session, t0 + 120s);
    ASSERT_TRUE(third.has_value());
    std::filesystem::remove_all(third->journal.folder / "chunks");
    write_file(third->journal.folder / "chunks", "in the way");
    const auto failed = run_background_journal(*third);
    ASSERT_FALSE(failed.has_value());
    finish_background_journal(session, std::move(*third), failed);
    const auto entries = list_recovery_entries(folder);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Letter");
    EXPECT_TRUE(read_journal(entries[0].document).has_value());
}

TEST_F(AutosaveTest, ABackgroundWriteOfADocumentSavedMeanwhileDiscardsItsFiles) {
    DocumentSession session = open_session(5, "Edited");
    edit(session, t0);
    auto write = begin_background_journal(session, t0 + 40s);
    ASSERT_TRUE(write.has_value());
    const auto result = run_background_journal(*write);
    ASSERT_TRUE(result.has_value());
    session.history.saved_step = session.history.current_step;
    finish_background_journal(session, std::move(*write), result);
    EXPECT_FALSE(std::filesystem::exists(folder / "5.journal"));
    EXPECT_FALSE(std::filesystem::exists(folder / "5.json"));
}

// A crash after the background write and before the UI thread finishes it still leaves a journal
// the next start offers, rather than a folder it clears.
TEST_F(AutosaveTest, AJournalWrittenInTheBackgroundIsListedBeforeItsWriteIsFinished) {
    DocumentSession session = open_session(7, "Chapter");
    edit(session, t0);
    auto write = begin_background_journal(session, t0 + 40s);
    ASSERT_TRUE(write.has_value());
    ASSERT_TRUE(run_background_journal(*write).has_value());
    const auto entries = list_recovery_entries(folder);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Chapter");
    EXPECT_EQ(entries[0].document, folder / "7.journal");
    EXPECT_TRUE(read_journal(entries[0].document).has_value());
}

TEST_F(AutosaveTest, ABackgroundWriteRecordsTheNamePathAndTimeCapturedWhenItBegan) {
    DocumentSession session = open_session(6, "Draft");
    edit(session, t0);
    auto write = begin_background_journal(session, t0 + 40s);
    ASSERT_TRUE(write.has_value());
    const RecoveryInfo captured{"Draft", std::filesystem::path("/docs/draft.qrld"), 1'700'000'000};
    const auto result = run_background_journal(*write);
    ASSERT_TRUE(result.has_value());
    // Saved under another name while the journal was written, and edited again since.
    session.display_name = "Final";
    session.file_path = "/docs/final.qrld";
    edit(session, t0 + 41s);
    finish_background_journal(session, std::move(*write), result, captured);
    const auto entries = list_recovery_entries(folder);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Draft");
    EXPECT_EQ(entries[0].original, std::filesystem::path("/docs/draft.qrld"));
    EXPECT_EQ(entries[0].saved_at, 1'700'000'000);
}

TEST_F(AutosaveTest, QuittingKeepsUnsavedWorkAndOtherwiseRemovesTheSessionFolder) {
    std::vector<DocumentSession> sessions;
    sessions.push_back(open_session(1, "Saved"));
    EXPECT_EQ(keep_unsaved_work(std::span(sessions), t0), AutosaveOutcome::Nothing);
    EXPECT_FALSE(std::filesystem::exists(folder));

    std::filesystem::create_directories(folder);
    sessions.push_back(open_session(2, "Edited"));
    edit(sessions[1], t0);
    EXPECT_EQ(keep_unsaved_work(std::span(sessions), t0), AutosaveOutcome::Written);
    EXPECT_EQ(list_recovery_entries(folder).size(), 1u);

    EXPECT_EQ(keep_unsaved_work(std::nullopt, t0), AutosaveOutcome::Nothing);
    EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
}  // namespace doc
