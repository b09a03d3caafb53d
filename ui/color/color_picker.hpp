#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/subscription.hpp"
#include "gui/window.hpp"
#include "gui_kit/input_state.hpp"
#include "ui/color/conversions.hpp"
#include "ui/decoration.hpp"

namespace ui::color {

// Which area a pointer drag moves.
enum class DragTarget : std::uint8_t { Field = 0, Hue = 1, None = 2 };

using OnApply = std::shared_ptr<const std::function<void(Rgb24, gui::Window&, gui::App&)>>;

// The program's colour chooser, an entity: a saturation/brightness field, a hue strip, a hex
// entry, three sliders, the recent colours, and Cancel and Apply. It holds its colour only as
// hue, saturation and brightness; the chosen colour reaches its host only through on_apply.
class ColorPicker {
  public:
    // Made by new_color_picker.
    explicit ColorPicker(gui::Entity<gui_kit::InputState> hex) : hex_input(std::move(hex)) {}

    std::vector<gui::Subscription> subscriptions;
    gui::Entity<gui_kit::InputState> hex_input;
    BoundsCell field_bounds = std::make_shared<std::optional<gui::Bounds>>();
    BoundsCell hue_bounds = std::make_shared<std::optional<gui::Bounds>>();
    OnApply on_apply;
    float hue = 0;
    float saturation = 0;
    float brightness = 0;
    bool open = false;
    DragTarget dragging = DragTarget::None;

    Rgb24 current_color() const { return hsb_to_rgb(hue, saturation, brightness); }

    // Writes the current colour into the hex entry as six upper-case digits.
    void color_to_hex_field(gui::App& app) const;
    void open_with_color(Rgb24 color, gui::Context<ColorPicker>& cx);
    // The host's popover opened (loads `color`) or closed.
    void set_open(bool opening, Rgb24 color, gui::Context<ColorPicker>& cx);
    void set_on_apply(OnApply handler) { on_apply = std::move(handler); }
    // Closes, puts the colour first among the recent ones and hands it to on_apply.
    void apply_color(gui::Window& window, gui::Context<ColorPicker>& cx);
    // Closes and hands nothing back.
    void cancel_picker(gui::Window& window, gui::Context<ColorPicker>& cx);
    void drag_to_pointer(DragTarget target, gui::Point pointer, gui::Context<ColorPicker>& cx);
    void end_drag() { dragging = DragTarget::None; }
    void set_hue_degrees(double value, gui::Context<ColorPicker>& cx);
    void set_saturation_percent(double value, gui::Context<ColorPicker>& cx);
    void set_brightness_percent(double value, gui::Context<ColorPicker>& cx);
    // Loads a recent colour without applying or closing.
    void pick_recent(Rgb24 color, gui::Context<ColorPicker>& cx);
    void on_hex_input_event(const gui_kit::InputEvent& event, gui::Context<ColorPicker>& cx);

    // The picker's body.
    gui::AnyElement render(gui::Window& window, gui::Context<ColorPicker>& cx);

  private:
    void load(Rgb24 color);
    void after_change(gui::Context<ColorPicker>& cx);
    // One slider's value over its full scale sets the component; all three stay within 0..1.
    void set_from_slider(float ColorPicker::*component, double value, float full,
                         gui::Context<ColorPicker>& cx);
    // The window it was last drawn in, for Enter in the hex entry.
    gui::WindowId shown_in_ = 0;
};

// A closed picker on black with an empty hex entry ("RRGGBB" as its placeholder).
gui::Entity<ColorPicker> new_color_picker(gui::App& app);

}  // namespace ui::color
