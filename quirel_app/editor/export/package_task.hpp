#pragma once

#include <filesystem>

#include "quirel_app/editor/export/package_job.hpp"
#include "quirel_app/editor/export/panel_job.hpp"

namespace quirel_app::editor::extras {

// Waits for the save panel, whose chosen name is the package folder as it stands, runs the package
// job and hands its outcome and the folder to `package_finished`. A dismissed panel ends it silently.
template <typename Target>
void package_task(
    gui::App& app, gui::WindowId window, gui::WeakEntity<Target> editor,
    gui_kit::Answer<gui_kit::SavePanelResult> panel, PackageInput input,
    std::type_identity_t<tasks::InWindow<Target, PackageOutcome, std::filesystem::path>> package_finished) {
    using Packaged = std::pair<PackageOutcome, std::filesystem::path>;
    start_panel_job_task(
        app, window, std::move(editor), std::move(panel),
        [input = std::move(input)](std::filesystem::path folder) mutable {
            input.folder = folder;
            input.title = input.stem + ".pdf";
            return [input = std::move(input)]() mutable {
                std::filesystem::path folder = input.folder;
                return Packaged(package_job(std::move(input)), std::move(folder));
            };
        },
        [] {},
        [then = std::move(package_finished)](Target& t, Packaged packaged, gui::Window& w,
                                             gui::Context<Target>& cx) {
            then(t, std::move(packaged.first), std::move(packaged.second), w, cx);
        });
}

}  // namespace quirel_app::editor::extras
