#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/window.hpp"
#include "gui_kit/input_state.hpp"
#include "ui/components/slider/setter.hpp"
#include "ui/components/tooltip.hpp"

namespace ui::components::slider {

enum class TrackStyle : std::uint8_t { CoolToWarm = 0, GreenToMagenta = 1, Plain = 2 };

// A labelled number slider: a header with the label, a reset button and the value (click it to
// type a number or a sum), over a track with a thumb. Built anew by its owner every frame; every
// accepted change goes to on_change.
struct Slider {
    std::string id;
    std::string label;
    std::optional<std::string> unit;
    std::optional<tooltip::TipTexts> label_tip;
    double value = 0;
    double min = 0;
    double max = 1;
    double default_value = 0;
    // 0 or less: no snapping, and the arrow keys change nothing.
    double step = 0;
    unsigned short decimals = 0;
    OnChange on_change;
    TrackStyle track_style = TrackStyle::Plain;

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);
};

// What a slider remembers between frames, kept under "{id}-state".
struct State {
    // Present while the user types a value.
    std::optional<gui::Entity<gui_kit::InputState>> editing_field;
    bool dragging = false;
};

}  // namespace ui::components::slider
