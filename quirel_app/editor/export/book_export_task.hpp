#pragma once

#include "quirel_app/editor/export/book_export_job.hpp"
#include "quirel_app/editor/export/export_paths.hpp"
#include "quirel_app/editor/export/panel_job.hpp"

namespace quirel_app::editor::extras {

// Waits for the save panel, gives the chosen name the "pdf" extension, runs the book job and hands
// its outcome to `book_export_finished`. A dismissed panel ends it silently.
template <typename Target>
void book_export_task(gui::App& app, gui::WindowId window, gui::WeakEntity<Target> editor,
                      gui_kit::Answer<gui_kit::SavePanelResult> panel, BookExportInput input,
                      std::type_identity_t<tasks::InWindow<Target, BookExportOutcome>> book_export_finished) {
    start_panel_job_task(
        app, window, std::move(editor), std::move(panel),
        [input = std::move(input)](std::filesystem::path chosen) mutable {
            input.target = with_extension(chosen, "pdf");
            return [input = std::move(input)] { return book_export_job(input); };
        },
        [] {},
        [then = std::move(book_export_finished)](Target& t, BookExportOutcome outcome, gui::Window& w,
                                                 gui::Context<Target>& cx) {
            then(t, std::move(outcome), w, cx);
        });
}

}  // namespace quirel_app::editor::extras
