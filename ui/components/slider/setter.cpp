#include "ui/components/slider/setter.hpp"

#include <algorithm>
#include <cmath>

namespace ui::components::slider {

double Setter::settle(double candidate) const {
    double x = candidate;
    if (step > 0) x = min + std::round((x - min) / step) * step;
    return std::clamp(x, min, max);
}

void Setter::commit_value(double candidate, gui::Window& window, gui::App& app) const {
    if (!on_change || !*on_change) return;
    const double x = settle(candidate);
    if (std::fabs(x - value) > value_epsilon) (*on_change)(x, window, app);
}

double Setter::value_at(float pointer_x, gui::Bounds track) const {
    const double t = std::clamp(
        static_cast<double>(pointer_x - track.left()) / std::max(track.size.width, 1.0f), 0.0, 1.0);
    return min + t * (max - min);
}

float track_fraction(double v, double min, double max) {
    if (!(max > min)) return 0;
    return static_cast<float>(std::clamp((v - min) / (max - min), 0.0, 1.0));
}

}  // namespace ui::components::slider
