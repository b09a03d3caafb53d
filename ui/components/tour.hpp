#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/elements.hpp"
#include "gui/focus.hpp"
#include "gui/geometry.hpp"
#include "gui/window.hpp"

namespace ui::components::tour {

// One coach mark: the registry name of the element it points at, and its texts.
struct TourStep {
    std::string target;
    std::string title;
    std::string body;
};

// Emitted by the tour when a run ends; skipped when ended by Skip tour or Escape.
struct TourFinished {
    bool skipped = false;
};

// A guided tour: a view that dims the window around the current step's element and shows a coach
// card beside it; it draws nothing while no tour runs.
class Tour {
  public:
    explicit Tour(gui::App& app) : focus_handle(app.new_focus_handle()) {}

    std::optional<std::size_t> current;
    std::vector<TourStep> steps;
    gui::FocusHandle focus_handle;
    std::optional<gui::FocusId> previous_focus;
    // Renders of the current step that found no bounds for its target.
    std::uint8_t misses = 0;

    bool running() const { return current && *current < steps.size(); }
    gui::AnyElement render(gui::Window& window, gui::Context<Tour>& cx);
};

// Starts a run at step 0 with `steps` (an empty list changes nothing), taking the keyboard focus
// and remembering where it was.
void start_tour(Tour& tour, std::vector<TourStep> steps, gui::Window& window, gui::Context<Tour>& cx);
// Ends a run: the focus goes back, TourFinished is emitted. Nothing without a run.
void tour_finish(Tour& tour, bool skipped, gui::Window& window, gui::Context<Tour>& cx);
void tour_next(Tour& tour, gui::Window& window, gui::Context<Tour>& cx);
void tour_back(Tour& tour, gui::Window& window, gui::Context<Tour>& cx);
void tour_skip(Tour& tour, gui::Window& window, gui::Context<Tour>& cx);

gui::AnyElement tour_overlay(Tour& tour, gui::Window& window, gui::Context<Tour>& cx);

inline constexpr float coach_card_width = 300;
inline constexpr float coach_card_height = 190;

// The coach card's top-left corner beside `target` in a window of `viewport`: right of it, else
// left, else centred below or above; kept 8 px inside the window.
gui::Point coach_card_origin(gui::Bounds target, gui::Size viewport);

// The four scrim rectangles above, below, left and right of the target grown by 4 px; never of
// negative size.
std::array<gui::Bounds, 4> scrim_rectangles(gui::Bounds target, gui::Size viewport);

// The card's animation: 160 ms on the emphasized curve, 80 ms and at once under reduced motion.
gui::Animation coach_animation(bool reduce_motion);

}  // namespace ui::components::tour
