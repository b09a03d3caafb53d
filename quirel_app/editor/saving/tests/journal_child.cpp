// Journals one unsaved document into the recovery folder it is given, then dies by SIGKILL: the run
// that ended without cleaning up, for the recovery tests. A program of its own, so that the tests
// never fork a process whose other threads may hold locks.
#include <signal.h>

#include <chrono>
#include <vector>

#include "doc/autosave.hpp"
#include "doc/history.hpp"
#include "doc/recovery_store.hpp"
#include "doc/session_folder.hpp"
#include "doc_format/document_state.hpp"
#include "layout/model/default_document.hpp"
#include "texts/areas/undo.hpp"

int main(int argc, char** argv) {
    if (argc != 3) return 64;
    auto claimed = doc::claim_session_folder(argv[1]);
    if (!claimed) return 1;
    (void)doc::install_recovery_folder(std::move(claimed));
    layout::model::Document document = layout::model::default_styles(layout::model::Setup{});
    document.pages.resize(1);
    std::vector<doc::DocumentSession> sessions(1);
    sessions[0].history = doc::new_document_history(doc_format::document_from_layout(std::move(document)),
                                                    &texts::UndoTexts::undo_opened);
    sessions[0].history.saved_step.reset();
    sessions[0].display_name = argv[2];
    sessions[0].autosave.session_number = 1;
    if (doc::autosave_session(sessions, 0, std::chrono::steady_clock::now()) != doc::AutosaveOutcome::Written)
        return 2;
    ::raise(SIGKILL);
    return 3;
}
