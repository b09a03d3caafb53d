#include <fmt/format.h>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/text_input.hpp"
#include "gui_kit/theme.hpp"
#include "texts/colour_picker_catalogue.hpp"
#include "texts/ui_common_catalogue.hpp"
#include "ui/color/color_picker.hpp"
#include "ui/color/recent_colors.hpp"
#include "ui/components/slider/slider.hpp"
#include "ui/decoration.hpp"

namespace ui::color {
namespace {

using gui::px;
using Weak = gui::WeakEntity<ColorPicker>;

gui::Rgba rgba_of(Rgb24 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1};
}

gui::Rgba pure_hue(float hue) {
    return gui::hsla(std::clamp(hue, 0.0f, 1.0f), 1, 0.5f, 1);
}

gui::AnyElement knob(float left, float top, std::optional<gui::Rgba> fill) {
    auto box = gui::div()
                   .absolute()
                   .left(gui::percent(left * 100))
                   .top(gui::percent(top * 100))
                   .margin({px(-7), px(0), px(0), px(-7)})
                   .size(px(14))
                   .rounded(9999)
                   .border(2)
                   .border_color({1, 1, 1, 1})
                   .shadow({gui::BoxShadow{{0, 0, 0, 0.45f}, {0, 0}, 2, 0.5f}});
    if (fill) std::move(box).bg(*fill);
    return decoration(std::move(box));
}

// A left press on an area starts a drag there.
auto press_starts_drag(Weak picker, DragTarget target) {
    return [picker, target](const gui::MouseDownEvent& e, gui::Window&, gui::App& app) {
        (void)picker.update(app, [&](ColorPicker& p, gui::Context<ColorPicker>& cx) {
            p.drag_to_pointer(target, e.position, cx);
        });
    };
}

ui::components::slider::Slider hsb_slider(std::string id, std::string_view label, std::string unit,
                                          float value, double max,
                                          void (ColorPicker::*set)(double, gui::Context<ColorPicker>&),
                                          Weak picker) {
    ui::components::slider::Slider slider;
    slider.id = std::move(id);
    slider.label = std::string(label);
    slider.unit = std::move(unit);
    slider.value = static_cast<double>(value);
    slider.min = 0;
    slider.max = max;
    slider.default_value = 0;
    slider.step = 1;
    slider.decimals = 0;
    slider.track_style = ui::components::slider::TrackStyle::Plain;
    slider.on_change = std::make_shared<const std::function<void(double, gui::Window&, gui::App&)>>(
        [picker, set](double v, gui::Window&, gui::App& app) {
            (void)picker.update(app, [&](ColorPicker& p, gui::Context<ColorPicker>& cx) { (p.*set)(v, cx); });
        });
    return slider;
}

// The recently used colours, a click on one picks it; nothing while there are none.
void add_recent_colors(gui::Div& body, const Weak& self, gui::App& app, Rgb24 color, gui::Rgba foreground,
                       gui::Rgba muted) {
    const auto& picker_texts = texts::current_texts<texts::ColourPickerCatalogue>();
    auto swatches = gui::div().flex_row().gap(px(6));
    std::size_t shown = 0;
    for (const auto& slot : read_recent(app)) {
        if (!slot) continue;
        const Rgb24 recent = *slot;
        std::move(swatches).child(
            gui::div()
                .id(fmt::format("color-recent-{}", shown++))
                .size(px(20))
                .rounded(9999)
                .cursor_pointer()
                .bg(rgba_of(recent))
                .border(1)
                .border_color(recent == color ? foreground : foreground.with_alpha(0.15f))
                .on_click([self, recent](const gui::ClickEvent&, gui::Window&, gui::App& app) {
                    (void)self.update(
                        app, [&](ColorPicker& p, gui::Context<ColorPicker>& c) { p.pick_recent(recent, c); });
                }));
    }
    if (shown == 0) return;
    std::move(body).child(gui::div()
                              .flex_col()
                              .gap(px(6))
                              .child(gui::div().text_size(px(12)).text_color(muted).child_text(
                                  std::string(picker_texts.recently_used)))
                              .child(std::move(swatches)));
}

gui::AnyElement cancel_and_apply(const Weak& self) {
    const auto& picker_texts = texts::current_texts<texts::ColourPickerCatalogue>();
    const auto& common = texts::current_texts<texts::UiCommonCatalogue>();
    return gui::div()
        .flex_row()
        .justify(gui::Justify::End)
        .gap(px(8))
        .child(gui_kit::button("color-cancel")
                   .label(std::string(common.cancel))
                   .style(gui_kit::ButtonStyle::Ghost)
                   .on_click([self](gui::Window& w, gui::App& app) {
                       (void)self.update(
                           app, [&](ColorPicker& p, gui::Context<ColorPicker>& c) { p.cancel_picker(w, c); });
                   }))
        .child(gui_kit::button("color-apply")
                   .label(std::string(picker_texts.apply))
                   .style(gui_kit::ButtonStyle::Primary)
                   .on_click([self](gui::Window& w, gui::App& app) {
                       (void)self.update(
                           app, [&](ColorPicker& p, gui::Context<ColorPicker>& c) { p.apply_color(w, c); });
                   }))
        .into_element();
}

// While a drag runs, moves anywhere in the window keep moving the colour; any release ends it.
gui::AnyElement drag_hook(const Weak& self) {
    return paint_hook([self](gui::Window& w, gui::App&) {
        w.on_mouse_event(
            [self](const gui::MouseEvent& e, gui::DispatchPhase phase, gui::Window&, gui::App& app) {
                if (phase != gui::DispatchPhase::Bubble) return;
                if (auto* move = std::get_if<gui::MouseMoveEvent>(&e)) {
                    if (move->pressed_button != gui::MouseButton::Left) return;
                    (void)self.update(app, [&](ColorPicker& p, gui::Context<ColorPicker>& c) {
                        if (p.dragging != DragTarget::None) p.drag_to_pointer(p.dragging, move->position, c);
                    });
                } else if (std::holds_alternative<gui::MouseUpEvent>(e)) {
                    (void)self.update(app, [](ColorPicker& p, gui::Context<ColorPicker>&) { p.end_drag(); });
                }
            });
    });
}

}  // namespace

gui::AnyElement ColorPicker::render(gui::Window& window, gui::Context<ColorPicker>& cx) {
    shown_in_ = window.id();
    gui::App& app = cx.app();
    const Weak self = cx.weak_entity();
    const auto& picker_texts = texts::current_texts<texts::ColourPickerCatalogue>();
    const gui::Rgba foreground = gui_kit::theme_color(app, "foreground");
    const gui::Rgba muted = gui_kit::theme_color(app, "muted.foreground");
    const Rgb24 color = current_color();

    auto field =
        gui::div()
            .id("color-field")
            .relative()
            .w(gui::percent(100))
            .h(px(148))
            .rounded(6)
            .overflow_hidden()
            .cursor(gui::CursorStyle::Crosshair)
            .bg(pure_hue(hue))
            .on_mouse_down(gui::MouseButton::Left, press_starts_drag(self, DragTarget::Field))
            .child(decoration(
                gui::div().absolute().inset(px(0)).bg(gui::LinearGradient{90, {1, 1, 1, 1}, {1, 1, 1, 0}})))
            .child(decoration(
                gui::div().absolute().inset(px(0)).bg(gui::LinearGradient{180, {0, 0, 0, 0}, {0, 0, 0, 1}})))
            .child(bounds_recorder(field_bounds))
            .child(knob(saturation, 1 - brightness, std::nullopt));

    auto segments = gui::div().absolute().inset(px(0)).rounded(9999).overflow_hidden().flex_row();
    for (int i = 0; i < 48; ++i) {
        std::move(segments).child(decoration(
            gui::div().grow(1).shrink(1).basis(px(0)).h(gui::percent(100)).bg(pure_hue(i / 47.0f))));
    }
    auto strip = gui::div()
                     .id("color-hue")
                     .relative()
                     .w(gui::percent(100))
                     .h(px(14))
                     .cursor_pointer()
                     .on_mouse_down(gui::MouseButton::Left, press_starts_drag(self, DragTarget::Hue))
                     .child(std::move(segments))
                     .child(bounds_recorder(hue_bounds))
                     .child(knob(hue, 0.5f, pure_hue(hue)));

    auto hex_row = gui::div()
                       .flex_row()
                       .items_center()
                       .gap(px(8))
                       .child(gui::div()
                                  .id("color-swatch")
                                  .size(px(28))
                                  .flex_none()
                                  .rounded(6)
                                  .border(1)
                                  .border_color(foreground.with_alpha(0.15f))
                                  .bg(rgba_of(color)))
                       .child(gui::div().text_size(px(13)).text_color(muted).child_text("#"))
                       .child(gui::div()
                                  .id("color-hex")
                                  .flex_col()
                                  .grow(1)
                                  .shrink(1)
                                  .basis(px(0))
                                  .min_w(px(0))
                                  .child(gui_kit::TextInput("color-hex-input", hex_input)));

    auto sliders = gui::div()
                       .flex_col()
                       .gap(px(4))
                       .child(hsb_slider("color-h", picker_texts.hue, "°", hue * 360.0f, 360,
                                         &ColorPicker::set_hue_degrees, self))
                       .child(hsb_slider("color-s", picker_texts.saturation, "%", saturation * 100.0f, 100,
                                         &ColorPicker::set_saturation_percent, self))
                       .child(hsb_slider("color-b", picker_texts.brightness, "%", brightness * 100.0f, 100,
                                         &ColorPicker::set_brightness_percent, self))
                       .child(gui::div()
                                  .id("color-readout")
                                  .text_size(px(12))
                                  .text_color(muted)
                                  .child_text(fmt::format("R {}   G {}   B {}", color.r, color.g, color.b)));

    auto body = gui::div()
                    .id("color-picker")
                    .flex_col()
                    .w(px(236))
                    .gap(px(12))
                    .child(std::move(field))
                    .child(std::move(strip))
                    .child(std::move(hex_row))
                    .child(std::move(sliders));

    add_recent_colors(body, self, app, color, foreground, muted);
    std::move(body).child(cancel_and_apply(self));
    std::move(body).child(drag_hook(self));
    return std::move(body).into_element();
}

}  // namespace ui::color
