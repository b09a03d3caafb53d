#include "quirel_app/editor/items/box_changes.hpp"

#include <algorithm>
#include <cmath>

namespace quirel_app::editor::items {

namespace model = layout::model;

namespace {

model::Fade fresh_fade(bool on) {
    return model::Fade{.on = on, .start = 0.0f, .end = 1.0f, .angle = 0.0};
}

float fraction(double percent) {
    return static_cast<float>(std::clamp(std::isnan(percent) ? 0.0 : percent / 100.0, 0.0, 1.0));
}

float clamped_or(float value, float otherwise) {
    return std::isnan(value) ? otherwise : std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

double wrap_degrees(double degrees) {
    if (!std::isfinite(degrees)) return 0.0;
    double out = std::fmod(degrees, 360.0);
    if (out < 0.0) out += 360.0;
    return out >= 360.0 ? 0.0 : out;
}

ItemChange soft_edge_switch_change(bool on) {
    return boxed_item_change(
        [on](Item& item) { item.appearance.feather = on ? kSoftEdgeWhenSwitchedOn : 0.0; });
}

ItemChange soft_edge_width_change(double width) {
    const double kept = std::clamp(std::isnan(width) ? 0.0 : width, 0.0, kMostSoftEdge);
    return boxed_item_change([kept](Item& item) { item.appearance.feather = kept; });
}

ItemChange fade_switch_change(bool on) {
    return boxed_item_change([on](Item& item) {
        std::optional<model::Fade>& fade = item.appearance.fade;
        if (!fade || (on && !(clamped_or(fade->end, 1.0f) > clamped_or(fade->start, 0.0f))))
            fade = fresh_fade(on);
        fade->on = on;
    });
}

ItemChange fade_field_change(FadeField field, double value) {
    return boxed_item_change([field, value](Item& item) {
        std::optional<model::Fade>& fade = item.appearance.fade;
        if (!fade) fade = fresh_fade(true);
        switch (field) {
            case FadeField::Start:
                fade->start = fraction(value);
                break;
            case FadeField::End:
                fade->end = fraction(value);
                break;
            case FadeField::Angle:
                fade->angle = wrap_degrees(value);
                break;
        }
    });
}

}  // namespace quirel_app::editor::items
