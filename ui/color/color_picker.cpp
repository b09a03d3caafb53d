#include "ui/color/color_picker.hpp"

#include <algorithm>

#include "ui/color/recent_colors.hpp"

namespace ui::color {

gui::Entity<ColorPicker> new_color_picker(gui::App& app) {
    return app.new_entity<ColorPicker>([](gui::Context<ColorPicker>& cx) {
        auto hex = cx.app().new_entity<gui_kit::InputState>([](gui::Context<gui_kit::InputState>& c) {
            gui_kit::InputState input(c.app());
            input.placeholder = "RRGGBB";
            return input;
        });
        ColorPicker picker(hex);
        picker.subscriptions.push_back(cx.template subscribe<gui_kit::InputEvent, gui_kit::InputState>(
            hex, [](ColorPicker& p, gui::Entity<gui_kit::InputState>, const gui_kit::InputEvent& event,
                    gui::Context<ColorPicker>& c) { p.on_hex_input_event(event, c); }));
        return picker;
    });
}

void ColorPicker::color_to_hex_field(gui::App& app) const {
    hex_input.update(app, [text = format_hex_color(current_color())](gui_kit::InputState& input,
                                                                     gui::Context<gui_kit::InputState>& cx) {
        input.set_text(text);
        cx.notify();
    });
}

void ColorPicker::load(Rgb24 color) {
    const Hsb hsb = rgb_to_hsb(color);
    hue = hsb.hue;
    saturation = hsb.saturation;
    brightness = hsb.brightness;
}

void ColorPicker::after_change(gui::Context<ColorPicker>& cx) {
    color_to_hex_field(cx.app());
    cx.notify();
}

void ColorPicker::open_with_color(Rgb24 color, gui::Context<ColorPicker>& cx) {
    open = true;
    load(color);
    after_change(cx);
}

void ColorPicker::set_open(bool opening, Rgb24 color, gui::Context<ColorPicker>& cx) {
    if (opening) {
        open_with_color(color, cx);
        return;
    }
    open = false;
    dragging = DragTarget::None;
    cx.notify();
}

void ColorPicker::apply_color(gui::Window& window, gui::Context<ColorPicker>& cx) {
    const Rgb24 color = current_color();
    open = false;
    dragging = DragTarget::None;
    cx.notify();
    gui::App& app = cx.app();
    if (app.has_global<RecentColorsHook>()) {
        const RecentColorsHook hook = app.global<RecentColorsHook>();
        if (hook.get && hook.set) hook.set(app, with_recent(hook.get(app), color));
    }
    if (on_apply && *on_apply) {
        // A copy: the handler may replace it.
        const OnApply handler = on_apply;
        (*handler)(color, window, app);
    }
    window.refresh();
}

void ColorPicker::cancel_picker(gui::Window& window, gui::Context<ColorPicker>& cx) {
    open = false;
    dragging = DragTarget::None;
    cx.notify();
    window.refresh();
}

void ColorPicker::drag_to_pointer(DragTarget target, gui::Point pointer, gui::Context<ColorPicker>& cx) {
    dragging = target;
    const BoundsCell& cell = target == DragTarget::Field ? field_bounds : hue_bounds;
    if (!*cell) return;
    const gui::Bounds& b = **cell;
    const float fx = std::clamp((pointer.x - b.left()) / std::max(b.size.width, 1.0f), 0.0f, 1.0f);
    if (target == DragTarget::Hue) {
        hue = std::min(fx, 0.999f);
    } else {
        saturation = fx;
        const float fy = std::clamp((pointer.y - b.top()) / std::max(b.size.height, 1.0f), 0.0f, 1.0f);
        brightness = 1 - fy;
    }
    after_change(cx);
}

void ColorPicker::set_from_slider(float ColorPicker::*component, double value, float full,
                                  gui::Context<ColorPicker>& cx) {
    hue = std::clamp(hue, 0.0f, 1.0f);
    saturation = std::clamp(saturation, 0.0f, 1.0f);
    brightness = std::clamp(brightness, 0.0f, 1.0f);
    this->*component = std::clamp(static_cast<float>(value) / full, 0.0f, 1.0f);
    after_change(cx);
}

void ColorPicker::set_hue_degrees(double value, gui::Context<ColorPicker>& cx) {
    set_from_slider(&ColorPicker::hue, value, 360, cx);
}

void ColorPicker::set_saturation_percent(double value, gui::Context<ColorPicker>& cx) {
    set_from_slider(&ColorPicker::saturation, value, 100, cx);
}

void ColorPicker::set_brightness_percent(double value, gui::Context<ColorPicker>& cx) {
    set_from_slider(&ColorPicker::brightness, value, 100, cx);
}

void ColorPicker::pick_recent(Rgb24 color, gui::Context<ColorPicker>& cx) {
    load(color);
    after_change(cx);
}

void ColorPicker::on_hex_input_event(const gui_kit::InputEvent& event, gui::Context<ColorPicker>& cx) {
    using Kind = gui_kit::InputEvent::Kind;
    switch (event.kind) {
        case Kind::Change: {
            const auto color = parse_hex_color(hex_input.read(cx.app()).text());
            // The text stays as typed; only the colour follows it.
            if (!color || *color == current_color()) return;
            load(*color);
            cx.notify();
            return;
        }
        case Kind::PressEnter:
            if (gui::Window* window = cx.app().window(shown_in_)) apply_color(*window, cx);
            return;
        case Kind::Focus:
        case Kind::Blur:
            return;
    }
}

}  // namespace ui::color
