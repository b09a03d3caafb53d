#include "quirel_app/startup/background_open.hpp"

#include <string>
#include <utility>

#include "quirel_app/editor/laid_out_tabs.hpp"
#include "quirel_app/editor/tasks/frame.hpp"
#include "quirel_app/editor/window/opening_files.hpp"
#include "text_engine/font_collection.hpp"

namespace quirel_app::startup {

void open_files_in_background(gui::App& app, gui::WindowId window_id, gui::WeakEntity<editor::Editor> target,
                              std::vector<std::filesystem::path> paths, ReadFile read,
                              editor::EditorContinuation then) {
    if (paths.empty()) {
        (void)editor::tasks::deliver(app, target, window_id,
                                     [&](editor::Editor& e, gui::Window* w, editor::EditorContext& cx) {
                                         if (w && then) then(e, *w, cx);
                                     });
        return;
    }
    editor::window::OpeningFiles opening;
    for (const auto& path : paths) opening.names.push_back(path.filename().string());
    app.set_global(std::move(opening));
    app.refresh_windows();
    // The first layout of a book takes as long as its import: both are done here, with one composition
    // when the import flowed the text onto its pages.
    using LaidOut = std::expected<editor::LaidOutSession, doc::OpenErrorKind>;
    auto job = [paths, read = std::move(read)] {
        std::vector<LaidOut> reads;
        reads.reserve(paths.size());
        for (const auto& path : paths) {
            auto context = std::make_shared<layout::compose::LayoutContext>(text_engine::scan_system_fonts());
            FileRead session = read(path, *context);
            if (session) {
                reads.emplace_back(editor::lay_out_session(std::move(*session), std::move(context)));
            } else {
                reads.emplace_back(std::unexpected(std::move(session.error())));
            }
        }
        return reads;
    };
    editor::tasks::start_task(app, std::move(target), window_id, app.background_spawn(std::move(job)),
                              editor::tasks::EveryOutcome{},
                              [paths, then = std::move(then)](editor::Editor& e, std::vector<LaidOut> reads,
                                                              gui::Window* w, editor::EditorContext& cx) {
                                  cx.app().set_global(editor::window::OpeningFiles{});
                                  cx.notify();
                                  if (!w) return;
                                  for (std::size_t i = 0; i < paths.size() && i < reads.size(); ++i)
                                      editor::open_read_file(e, paths[i], std::move(reads[i]), *w, cx);
                                  if (then) then(e, *w, cx);
                              });
}

}  // namespace quirel_app::startup
