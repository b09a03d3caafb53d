#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "quirel_app/editor/tasks/frame.hpp"

// The editor's heartbeat and the background work it starts, all delivered in the application's context.
namespace quirel_app::editor::tasks {

inline constexpr gui::Duration editor_tick_interval = std::chrono::milliseconds(500);

// Ticks 0.5 s after its start and every 0.5 s after, until the editor is gone.
template <typename Target>
void editor_tick_task(gui::App& app, gui::WeakEntity<Target> editor,
                      std::type_identity_t<InApp<Target>> editor_tick) {
    start_loop(
        app, std::move(editor), std::nullopt, [&app] { return app.timer(editor_tick_interval); },
        [then = std::move(editor_tick)](Target& t, gui::Window*, gui::Context<Target>& cx) { then(t, cx); },
        WhenGone::Stop);
}

template <typename Target, typename Pictures>
void thumbnail_task(
    gui::App& app, gui::WeakEntity<Target> editor, gui::Task<Pictures> job, std::uint32_t session_id,
    std::uint64_t selection_generation,
    std::type_identity_t<InApp<Target, std::uint32_t, std::uint64_t, Pictures>> store_page_thumbnails) {
    start_task(app, std::move(editor), std::nullopt, std::move(job), EveryOutcome{},
               [session_id, selection_generation, then = std::move(store_page_thumbnails)](
                   Target& t, Pictures pictures, gui::Window*, gui::Context<Target>& cx) {
                   then(t, session_id, selection_generation, std::move(pictures), cx);
               });
}

// What an autosave hands on beside the journal write's result.
struct AutosaveNote {
    std::uint32_t session_id = 0;
    std::string name;
    std::optional<std::filesystem::path> path;
    std::int64_t saved_at = 0;  // whole seconds since the Unix epoch
};

template <typename Target, typename Result>
void autosave_task(gui::App& app, gui::WeakEntity<Target> editor, gui::Task<Result> job, AutosaveNote note,
                   std::type_identity_t<InApp<Target, Result, AutosaveNote>> finish_autosave) {
    start_task(app, std::move(editor), std::nullopt, std::move(job), EveryOutcome{},
               [note = std::move(note), then = std::move(finish_autosave)](
                   Target& t, Result result, gui::Window*, gui::Context<Target>& cx) {
                   then(t, std::move(result), note, cx);
               });
}

}  // namespace quirel_app::editor::tasks
