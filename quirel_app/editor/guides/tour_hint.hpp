#pragma once

#include "quirel_app/editor/continuation.hpp"
#include "quirel_app/editor/editor_fwd.hpp"
#include "ui/components/tour.hpp"

// A guided task's hint: one coach mark, shown a moment after the task's set-up.
namespace quirel_app::editor {

// A guided task of the start screen or the learn panel: the sample the shell opens first, what the task
// does to the editor, and the hint that follows.
struct GuidedTask {
    std::string sample_id;
    EditorContinuation set_up;
    ui::components::tour::TourStep hint;
};

// Opens the tour at `step` as its only step, remembering the focused element.
void start_tour_step(ui::components::tour::Tour& tour, ui::components::tour::TourStep step,
                     gui::Window& window, gui::Context<ui::components::tour::Tour>& cx);

// Runs the task's set-up, then shows its hint on the editor's tour 350 ms later; nothing is shown when
// the tour or its window is gone by then.
void start_task_hint(Editor& editor, const GuidedTask& task, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor
