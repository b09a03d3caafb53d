#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "gui/app.hpp"
#include "gui/geometry.hpp"
#include "gui/window.hpp"

namespace ui::components::slider {

using OnChange = std::shared_ptr<const std::function<void(double, gui::Window&, gui::App&)>>;

// Closer than this to the value counts as the value itself.
inline constexpr double value_epsilon = 2.220446049250313e-16;

// What one render of a slider changes its value through: the owner's callback, the range and
// step, and the value as it was at that render.
struct Setter {
    OnChange on_change;
    double min = 0;
    double max = 0;
    double step = 0;
    double value = 0;

    // The candidate snapped to the step (halves away from zero) and limited to the range.
    double settle(double candidate) const;
    // Reports the settled candidate to the owner unless it equals the value.
    void commit_value(double candidate, gui::Window& window, gui::App& app) const;
    // The value under a pointer at x over the track.
    double value_at(float pointer_x, gui::Bounds track) const;
};

// Where v sits on the track, 0..1; 0 for every value of an empty range.
float track_fraction(double v, double min, double max);

}  // namespace ui::components::slider
