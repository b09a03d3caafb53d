// Quits with an unsaved document while a background write of its journal is held back: the quit step
// must wait for that write and then keep the work. Exits 0 only when the held write had ended before
// the quit step returned. A program of its own, so that the tests never fork a process with threads.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>

#include "doc/autosave.hpp"
#include "doc/recovery_store.hpp"
#include "doc/session_folder.hpp"
#include "gui/tests/harness.hpp"
#include "layout/model/default_document.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/saving/quitting.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "texts/areas/undo.hpp"

namespace editor = quirel_app::editor;

int main(int argc, char** argv) {
    if (argc != 3) return 64;
    auto claimed = doc::claim_session_folder(argv[1]);
    if (!claimed) return 1;
    (void)doc::install_recovery_folder(std::move(claimed));

    gui::testing::Harness h(
        [](gui::Window&, gui::Context<gui::testing::FunctionView>&) { return gui::div().into_element(); });
    auto services = std::make_shared<editor::EditorServices>();
    services->canvas_refresh = [](editor::Editor&, gui::Window&, editor::EditorContext&) {};
    services->show_page = [](editor::Editor&, std::size_t, bool, gui::Window&, editor::EditorContext&) {};
    auto entity = editor::new_editor(h.app, h.window_id, {{}, {}, services, nullptr});

    std::optional<doc::BackgroundJournalWrite> held;
    entity.update(h.app, [&](editor::Editor& e, editor::EditorContext& cx) {
        layout::model::Document document = layout::model::default_styles(layout::model::Setup{});
        document.pages.resize(1);
        editor::open_new_document(e, doc_format::document_from_layout(std::move(document)), argv[2],
                                  editor::no_sample, h.window(), cx);
        editor::object_edit(e, h.window(), cx, &texts::UndoTexts::undo_text_style,
                            [](doc_format::DocumentState& s) -> editor::EditResult {
                                s.layout.pages.resize(2);
                                return {};
                            });
        held = doc::begin_background_journal(e.current()->session, h.app.now());
    });
    if (!held) return 2;

    // The background write takes the journal's lock, is held back a while, then writes.
    std::promise<void> locked;
    std::atomic<bool> written = false;
    std::thread writer([&] {
        std::lock_guard lock(*held->writer);
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        written = doc::write_journal(held->journal, held->contents).has_value();
    });
    locked.get_future().wait();
    editor::quit_keep_unsaved_work(h.app);
    const bool waited = written;  // read before joining: the quit step must already have waited
    writer.join();
    return waited ? 0 : 3;
}
