#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "doc/history.hpp"
#include "doc/journal.hpp"
#include "doc/package_contents.hpp"
#include "doc/project_file_error.hpp"
#include "doc/recovery_info.hpp"
#include "doc_format/package_info.hpp"

namespace doc {

// The journal bookkeeping of one open document.
struct AutosaveState {
    std::int32_t session_number = 0;       // n of "{n}.journal", given when the tab opens
    std::optional<JournalFolder> journal;  // taken out while a write runs
    bool journal_busy = false;             // a background write runs
    bool journal_written = false;          // a write succeeded since the last refresh
    std::optional<MonotonicTime> last_autosave;
    std::chrono::milliseconds autosave_interval{30'000};
    std::chrono::milliseconds autosave_idle{1'000};
    std::optional<std::uint64_t> no_journal_at;  // an edit count at which no journal is needed
    // Held by whoever writes the journal, so that one journal never has two writers.
    std::shared_ptr<std::mutex> journal_writer = std::make_shared<std::mutex>();
};

// What the autosave reads of an open document: its history, its journal state, its name and file.
struct DocumentSession {
    DocumentHistory history;
    AutosaveState autosave;
    std::string display_name;
    std::optional<std::filesystem::path> file_path;
    doc_format::PackageInfo package;
    bool imported = false;  // the file is of another format: saving asks for a new document file
};

enum class AutosaveOutcome { Nothing, Written, Failed };

// Unsaved, and not at the edit count where its recovery files were dropped on purpose.
bool needs_journal(const DocumentSession& session);

// Whether the periodic autosave should write the journal now: none running, one needed, an edit
// pending, idle for `autosave_idle`, and `autosave_interval` past the pending edit or the last write.
// A write that failed leaves this true at the next tick.
bool journal_write_due(const DocumentSession& session, MonotonicTime now);

// Writes the journal and the recovery record of one document when it needs one, on the calling
// thread; a background write of the same document is waited for first.
AutosaveOutcome autosave_session(std::span<DocumentSession> sessions, std::size_t index, MonotonicTime now);

// At quit: journals every open document of the active editor (none when there is no editor). When
// nothing needed keeping, this instance's session folder is removed with all in it.
AutosaveOutcome keep_unsaved_work(std::optional<std::span<DocumentSession>> sessions, MonotonicTime now);

// A journal write handed to a background task: it owns the journal folder and the contents.
struct BackgroundJournalWrite {
    JournalFolder journal;
    PackageContents contents;
    std::shared_ptr<std::mutex> writer;
    std::optional<MonotonicTime> pending_edit;  // put back when the write fails
    std::int32_t session_number = 0;
    RecoveryInfo record;  // the name, path and time when the write began
};

// Takes the journal out of the session for a background write, marking it busy; none when the
// journal folder or the contents cannot be had (the write stays due).
std::optional<BackgroundJournalWrite> begin_background_journal(DocumentSession& session, MonotonicTime now);

// Runs on the background task.
std::expected<void, ProjectFileError> run_background_journal(BackgroundJournalWrite& write);

// Back on the UI thread: records the outcome, with the name, path and time captured when the write
// began (`captured`; without it the session's own at this moment). A document saved meanwhile has its
// recovery files discarded; a failed write is due again `autosave_interval` after its attempt.
void finish_background_journal(DocumentSession& session, BackgroundJournalWrite write,
                               const std::expected<void, ProjectFileError>& result,
                               const std::optional<RecoveryInfo>& captured = std::nullopt);

}  // namespace doc
