#include "doc/autosave.hpp"

#include <system_error>

#include "base/log.hpp"
#include "doc/package_writer.hpp"
#include "doc/recovery_store.hpp"
#include "doc_format/content.hpp"

namespace doc {

namespace {

constexpr std::string_view log_target = "quirel_app::editor";

std::expected<PackageContents, ProjectFileError> contents_of(const DocumentSession& session) {
    auto content = doc_format::write_content(session.history.current_state(), session.package);
    if (!content) return std::unexpected(ProjectFileError::damaged(content.error().to_string()));
    auto contents = package_contents_from(std::move(*content));
    if (!contents) return std::unexpected(ProjectFileError::damaged("the document content is not JSON"));
    return std::move(*contents);
}

RecoveryInfo record_of(const DocumentSession& session) {
    const std::uint64_t now = seconds_now();
    return RecoveryInfo{session.display_name, session.file_path,
                        static_cast<std::int64_t>(std::min<std::uint64_t>(now, INT64_MAX))};
}

void write_info(const DocumentSession& session) {
    write_recovery_info(session.autosave.session_number, record_of(session));
}

void log_failure(const ProjectFileError& error) {
    base::log(base::LogLevel::Warn, log_target,
              "the autosave journal could not be written: " + error.to_string());
}

}  // namespace

bool needs_journal(const DocumentSession& session) {
    return has_unsaved_changes(session.history) &&
           session.autosave.no_journal_at != session.history.edit_count;
}

bool journal_write_due(const DocumentSession& session, MonotonicTime now) {
    const DocumentHistory& history = session.history;
    const AutosaveState& autosave = session.autosave;
    if (autosave.journal_busy || !needs_journal(session) || !history.first_pending_edit) return false;
    if (history.last_edit && now - *history.last_edit < autosave.autosave_idle) return false;
    MonotonicTime since = *history.first_pending_edit;
    if (autosave.last_autosave && *autosave.last_autosave > since) since = *autosave.last_autosave;
    return now - since >= autosave.autosave_interval;
}

AutosaveOutcome autosave_session(std::span<DocumentSession> sessions, std::size_t index, MonotonicTime now) {
    if (index >= sessions.size()) return AutosaveOutcome::Nothing;
    DocumentSession& session = sessions[index];
    if (!needs_journal(session)) return AutosaveOutcome::Nothing;
    // A background write of this journal holds the writer lock until it ends; its folder was taken
    // out, so this write opens the journal afresh and lists what that write left.
    const auto writer = session.autosave.journal_writer;
    std::lock_guard lock(*writer);
    std::optional<JournalFolder> journal = std::move(session.autosave.journal);
    session.autosave.journal.reset();
    if (!journal) journal = open_journal_dir(session.autosave.session_number);
    if (!journal) return AutosaveOutcome::Failed;
    std::expected<void, ProjectFileError> written;
    if (auto contents = contents_of(session))
        written = write_journal(*journal, *contents);
    else
        written = std::unexpected(std::move(contents.error()));
    session.autosave.journal = std::move(journal);
    if (!written) {
        log_failure(written.error());
        return AutosaveOutcome::Failed;
    }
    write_info(session);
    session.history.first_pending_edit.reset();
    session.autosave.last_autosave = now;
    session.autosave.journal_written = true;
    return AutosaveOutcome::Written;
}

AutosaveOutcome keep_unsaved_work(std::optional<std::span<DocumentSession>> sessions, MonotonicTime now) {
    AutosaveOutcome outcome = AutosaveOutcome::Nothing;
    if (sessions) {
        for (std::size_t index = 0; index < sessions->size(); ++index) {
            const AutosaveOutcome one = autosave_session(*sessions, index, now);
            if (one == AutosaveOutcome::Failed)
                outcome = AutosaveOutcome::Failed;
            else if (one == AutosaveOutcome::Written && outcome == AutosaveOutcome::Nothing)
                outcome = AutosaveOutcome::Written;
        }
        if (outcome == AutosaveOutcome::Failed) {
            if (base::log_enabled(base::LogLevel::Error))
                base::log(base::LogLevel::Error, log_target, "unsaved work could not be kept for recovery");
            return outcome;
        }
        if (outcome == AutosaveOutcome::Written) return outcome;
    }
    if (auto folder = recovery_folder()) {
        std::error_code ignored;
        std::filesystem::remove_all(*folder, ignored);
    }
    return outcome;
}

std::optional<BackgroundJournalWrite> begin_background_journal(DocumentSession& session, MonotonicTime now) {
    std::optional<JournalFolder> journal = std::move(session.autosave.journal);
    session.autosave.journal.reset();
    if (!journal) journal = open_journal_dir(session.autosave.session_number);
    if (!journal) return std::nullopt;
    auto contents = contents_of(session);
    if (!contents) {
        log_failure(contents.error());
        session.autosave.journal = std::move(journal);
        return std::nullopt;
    }
    BackgroundJournalWrite write{std::move(*journal),
                                 std::move(*contents),
                                 session.autosave.journal_writer,
                                 session.history.first_pending_edit,
                                 session.autosave.session_number,
                                 record_of(session)};
    session.autosave.journal_busy = true;
    session.history.first_pending_edit.reset();
    session.autosave.last_autosave = now;
    return write;
}

std::expected<void, ProjectFileError> run_background_journal(BackgroundJournalWrite& write) {
    std::lock_guard lock(*write.writer);
    // The record goes first: a start after a crash lists a journal only beside its record and
    // clears a session folder that has none, so a journal whole before its record was lost when
    // the program died before the UI thread came to write it.
    write_recovery_info(write.session_number, write.record);
    auto written = write_journal(write.journal, write.contents);
    // Failed before any write got through, the record names a copy that was never kept: every later
    // start would offer it and fail to open it.
    if (!written && !journal_has_state(write.journal.folder)) discard_recovery_files(write.session_number);
    return written;
}

void finish_background_journal(DocumentSession& session, BackgroundJournalWrite write,
                               const std::expected<void, ProjectFileError>& result,
                               const std::optional<RecoveryInfo>& captured) {
    session.autosave.journal_busy = false;
    if (!result) {
        log_failure(result.error());
        // Due again an interval after the attempt: the edit is pending as before and the attempt stays
        // the last autosave, so a failing disk is not written to twice a second.
        auto& pending = session.history.first_pending_edit;
        if (write.pending_edit && (!pending || *write.pending_edit < *pending)) pending = write.pending_edit;
        return;
    }
    if (!has_unsaved_changes(session.history)) {
        discard_recovery_files(session.autosave.session_number);
        return;
    }
    // The journal holds the document as it was when the write began; its record says the same.
    if (captured)
        write_recovery_info(session.autosave.session_number, *captured);
    else
        write_info(session);
    // A write made on the UI thread meanwhile opened the folder afresh and knows it better.
    if (!session.autosave.journal) session.autosave.journal = std::move(write.journal);
    session.autosave.journal_written = true;
}

}  // namespace doc
