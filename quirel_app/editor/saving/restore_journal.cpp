#include "quirel_app/editor/saving/restore_journal.hpp"

#include <span>
#include <string>

#include "base/log.hpp"
#include "doc/journal_restore.hpp"
#include "quirel_app/document/document_session.hpp"
#include "quirel_app/document/open_refusal.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "texts/areas/document.hpp"
#include "texts/fill_placeholders.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor {
namespace {

std::expected<doc::DocumentSession, doc::OpenErrorKind> read_recovered(const doc::RecoveryEntry& entry) {
    auto package = doc::read_journal(entry.document);
    if (!package) return std::unexpected(document::log_refused_quirel_file(std::move(package.error())));
    std::string name = texts::fill_placeholders(texts::current_texts<texts::DocumentTexts>().recovered_name,
                                                {{"name", entry.name}});
    return document::check_document_integrity(std::move(*package), std::nullopt, std::move(name));
}

void refuse(const doc::OpenErrorKind& kind, EditorContext& cx) {
    base::log(base::LogLevel::Warn, "quirel_app::editor",
              "an autosave journal could not be read: " + kind.debug_string());
    ui::show_toast({document::open_error_text(kind), std::nullopt, true}, cx.app());
}

}  // namespace

void restore_from_journal(Editor& editor, const doc::RecoveryEntry& entry, gui::Window& window,
                          EditorContext& cx) {
    auto session = read_recovered(entry);
    if (!session) return refuse(session.error(), cx);

    const auto now = cx.app().now();
    auto& history = session->history;
    history.saved_step.reset();
    if (!history.first_pending_edit) history.first_pending_edit = now;
    history.last_edit = now;
    session->file_path = entry.original;
    session->imported = true;

    open_document_tab(editor, std::move(*session), 0, window, cx);
    // Opening an unsaved tab journals it already; only a failed write is tried again here.
    auto& opened = editor.tabs.back().session;
    const bool written =
        opened.autosave.journal_written ||
        doc::autosave_session(std::span(&opened, 1), 0, now) == doc::AutosaveOutcome::Written;
    if (written) doc::remove_recovery_entry(entry);
    cx.notify();
}

void install_restore_services(EditorServices& services) {
    services.restore_recovered_document = restore_from_journal;
}

}  // namespace quirel_app::editor
