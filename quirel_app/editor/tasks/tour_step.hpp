#pragma once

#include <chrono>

#include "quirel_app/editor/tasks/frame.hpp"
#include "ui/components/tour.hpp"

namespace quirel_app::editor::tasks {

inline constexpr gui::Duration tour_step_delay = std::chrono::milliseconds(350);

// The step's texts reach the tour once the step's action has had time to show.
template <typename Target>
void tour_step_task(gui::App& app, gui::WindowId window, gui::WeakEntity<Target> tour,
                    ui::components::tour::TourStep step,
                    std::type_identity_t<InWindow<Target, ui::components::tour::TourStep>> show_tour_step) {
    start_task(app, std::move(tour), window, app.timer(tour_step_delay), EveryOutcome{},
               [step = std::move(step), then = std::move(show_tour_step)](
                   Target& t, gui::Window* w, gui::Context<Target>& cx) { then(t, step, *w, cx); });
}

}  // namespace quirel_app::editor::tasks
