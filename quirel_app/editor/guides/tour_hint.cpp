#include "quirel_app/editor/guides/tour_hint.hpp"

#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/tasks/tour_step.hpp"

namespace quirel_app::editor {

using ui::components::tour::Tour;
using ui::components::tour::TourStep;

void start_tour_step(Tour& tour, TourStep step, gui::Window& window, gui::Context<Tour>& cx) {
    std::vector<TourStep> steps;
    steps.push_back(std::move(step));
    ui::components::tour::start_tour(tour, std::move(steps), window, cx);
}

void start_task_hint(Editor& editor, const GuidedTask& task, gui::Window& window, EditorContext& cx) {
    if (task.set_up) task.set_up(editor, window, cx);
    tasks::tour_step_task<Tour>(cx.app(), window.id(), editor.tour.downgrade(), task.hint, start_tour_step);
}

}  // namespace quirel_app::editor
