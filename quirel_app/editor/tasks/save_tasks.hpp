#pragma once

#include <cstdint>
#include <filesystem>

#include "quirel_app/editor/tasks/follow_up.hpp"
#include "quirel_app/editor/tasks/frame.hpp"

// Saving, saving as, saving a copy and going back to the saved version. Only a successful write runs
// the follow-up; the continuation decides that, every other outcome drops it here.
namespace quirel_app::editor::tasks {

// What a save notes at its start and its continuation needs again.
struct SaveNote {
    std::uint32_t session_id = 0;
    std::filesystem::path path;
    bool copy = false;
    std::uint64_t edit_generation = 0;
};

// Waits for the job writing the document file and hands its result on, whatever it is.
template <typename Target, typename Result>
void save_task(gui::App& app, gui::WindowId window, gui::WeakEntity<Target> target, gui::Task<Result> job,
               SaveNote note, BasicFollowUp<Target> follow_up,
               std::type_identity_t<InWindow<Target, Result, SaveNote, BasicFollowUp<Target>>> finish_save) {
    start_task(app, std::move(target), window, std::move(job), EveryOutcome{},
               [note = std::move(note), follow_up = std::move(follow_up), then = std::move(finish_save)](
                   Target& t, Result result, gui::Window* w, gui::Context<Target>& cx) mutable {
                   then(t, std::move(result), std::move(note), std::move(follow_up), *w, cx);
               });
}

template <typename Target>
void save_as_task(
    gui::App& app, gui::WindowId window, gui::WeakEntity<Target> target,
    gui_kit::Answer<gui_kit::SavePanelResult> panel, std::uint32_t session_id,
    BasicFollowUp<Target> follow_up,
    std::type_identity_t<InWindow<Target, std::filesystem::path, std::uint32_t, BasicFollowUp<Target>>>
        save_as_to) {
    start_task(app, std::move(target), window, std::move(panel), chosen_path,
               [session_id, follow_up = std::move(follow_up), then = std::move(save_as_to)](
                   Target& t, std::filesystem::path path, gui::Window* w, gui::Context<Target>& cx) mutable {
                   then(t, std::move(path), session_id, std::move(follow_up), *w, cx);
               });
}

template <typename Target>
void save_copy_task(
    gui::App& app, gui::WindowId window, gui::WeakEntity<Target> target,
    gui_kit::Answer<gui_kit::SavePanelResult> panel, std::uint32_t session_id,
    std::type_identity_t<InWindow<Target, std::filesystem::path, std::uint32_t>> save_copy_to) {
    start_task(app, std::move(target), window, std::move(panel), chosen_path,
               [session_id, then = std::move(save_copy_to)](Target& t, std::filesystem::path path,
                                                            gui::Window* w, gui::Context<Target>& cx) {
                   then(t, std::move(path), session_id, *w, cx);
               });
}

// Only "Go Back", the first button, goes on; it runs in the application's context.
template <typename Target>
void revert_task(gui::App& app, gui::WeakEntity<Target> target, gui_kit::Answer<gui_kit::PromptResult> prompt,
                 std::uint32_t session_id, std::filesystem::path path,
                 std::type_identity_t<InApp<Target, std::uint32_t, std::filesystem::path>> revert_to_saved) {
    start_task(
        app, std::move(target), std::nullopt, std::move(prompt),
        [](gui_kit::PromptResult answer) -> std::optional<std::size_t> {
            auto pressed = pressed_button(std::move(answer));
            return pressed == std::size_t{0} ? pressed : std::nullopt;
        },
        [session_id, path = std::move(path), then = std::move(revert_to_saved)](
            Target& t, std::size_t, gui::Window*, gui::Context<Target>& cx) {
            then(t, session_id, path, cx);
        });
}

}  // namespace quirel_app::editor::tasks
