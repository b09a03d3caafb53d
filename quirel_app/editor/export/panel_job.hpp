#pragma once

#include <filesystem>
#include <optional>
#include <type_traits>
#include <utility>

#include "gui/app.hpp"
#include "gui/task.hpp"
#include "gui_kit/panels.hpp"
#include "quirel_app/editor/tasks/frame.hpp"

namespace quirel_app::editor {

// Waits for the save panel, then runs the job that `make_job` builds from the chosen path on the
// background pool; none when the panel was dismissed or failed, after `on_dismissed` ran.
template <typename MakeJob, typename OnDismissed,
          typename Result = std::invoke_result_t<std::invoke_result_t<MakeJob, std::filesystem::path>>>
gui::Task<std::optional<Result>> job_after_panel(gui::App& app,
                                                 gui_kit::Answer<gui_kit::SavePanelResult> panel,
                                                 MakeJob make_job, OnDismissed on_dismissed) {
    auto chosen = tasks::chosen_path(co_await panel);
    if (!chosen) {
        on_dismissed();
        co_return std::nullopt;
    }
    co_return co_await app.background_spawn(make_job(std::move(*chosen)));
}

// The frame's one shape over a panel and a job: the job's result goes to the continuation in the
// target's window; a dismissed panel, or a target gone, ends the task with nothing more.
template <typename Target, typename MakeJob, typename OnDismissed, typename Deliver>
void start_panel_job_task(gui::App& app, gui::WindowId window, gui::WeakEntity<Target> target,
                          gui_kit::Answer<gui_kit::SavePanelResult> panel, MakeJob make_job,
                          OnDismissed on_dismissed, Deliver deliver_value) {
    tasks::start_task(
        app, std::move(target), window,
        job_after_panel(app, std::move(panel), std::move(make_job), std::move(on_dismissed)),
        [](auto result) { return result; },
        [then = std::move(deliver_value)](Target& t, auto result, gui::Window* w,
                                          gui::Context<Target>& cx) mutable {
            then(t, std::move(result), *w, cx);
        });
}

}  // namespace quirel_app::editor
