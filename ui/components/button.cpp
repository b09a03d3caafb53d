#include "ui/components/button.hpp"

#include "gui/div.hpp"
#include "gui/view.hpp"
#include "gui_kit/style.hpp"
#include "ui/components/kbd.hpp"
#include "ui/fit/fit_label.hpp"
#include "ui/floating.hpp"
#include "ui/focus.hpp"
#include "ui/palette.hpp"
#include "ui/text_preset.hpp"

namespace ui::components::button {
namespace {

struct Look {
    gui::Rgba background, text, hovered, pressed;
    std::optional<gui::Rgba> key_caps;
};

Look look_of(ButtonVariant variant, const UiPalette& p) {
    switch (variant) {
        case ButtonVariant::Primary:
            return {p.accent, p.on_accent, p.accent_hover, p.accent_pressed, p.on_accent};
        case ButtonVariant::Ghost:
            return {gui::Rgba{0, 0, 0, 0}, p.text, p.hover, p.pressed, std::nullopt};
        case ButtonVariant::Danger:
            return {p.danger, p.on_fill, p.danger.scale_alpha(0.9f), p.danger.scale_alpha(0.8f), p.on_fill};
        case ButtonVariant::Secondary:
            break;
    }
    return {p.card, p.text, composite_over(p.hover, p.card), composite_over(p.pressed, p.card), std::nullopt};
}

std::vector<gui::BoxShadow> outline(bool dark) {
    if (dark) return {gui::BoxShadow{gui::Rgba{1, 1, 1, 0.06f}, {0, 0}, 0, 1}};
    return {gui::BoxShadow{gui::Rgba{0, 0, 0, 0.06f}, {0, 1}, 2, 0},
            gui::BoxShadow{gui::Rgba{0, 0, 0, 0.05f}, {0, 0}, 0, 1}};
}

}  // namespace

gui::Rgba composite_over(gui::Rgba over, gui::Rgba under) {
    if (over.a >= 1) return over;
    if (over.a <= 0) return under;
    const float a = over.a;
    return {under.r * (1 - a) + over.r * a, under.g * (1 - a) + over.g * a, under.b * (1 - a) + over.b * a,
            under.a};
}

gui::AnyElement Button::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement Button::render(gui::Window& window, gui::App& app) {
    return button_render(std::move(*this), window, app);
}

gui::AnyElement button_render(Button button, gui::Window& window, gui::App& app) {
    const UiPalette& palette = ui_palette(app);
    const Look look = look_of(button.variant, palette);
    const gui::FocusHandle focus = keyed_focus_handle(button.id, window, app);
    float height = 32, padding = 12;
    TextPreset preset = text_13_18_500;
    if (button.size == ButtonSize::Small) {
        height = 28, padding = 10;
        preset = text_12_16_400;
        preset.weight = 500;
    } else if (button.size == ButtonSize::Large) {
        height = 40, padding = 16;
    }
    auto box = gui::div()
                   .id(button.id)
                   .role(gui::Role::Button)
                   .label(button.label)
                   .disabled(button.disabled)
                   .track_focus(focus)
                   .h(gui::px(height))
                   .p_x(gui::px(padding))
                   .flex_row()
                   .shrink(0)
                   .items_center()
                   .justify_center()
                   .gap(gui::px(6))
                   .rounded(6)
                   .bg(look.background)
                   .text_color(look.text)
                   .whitespace_nowrap()
                   .focus_visible(gui::style().shadow(focus_ring_shadows(palette)));
    box = apply_text_preset(std::move(box), preset);
    if (button.full_width) std::move(box).w(gui::percent(100)).min_w(gui::px(0)).shrink(1);
    if (button.variant == ButtonVariant::Secondary) std::move(box).shadow(outline(palette.dark));
    if (button.disabled) {
        std::move(box).opacity(0.4f);
    } else {
        std::move(box)
            .cursor_pointer()
            .hover(gui::style().bg(look.hovered))
            .active(gui::style().bg(look.pressed));
        if (button.on_click) {
            // The press is taken here, so a focusable ancestor does not take the focus from it.
            std::move(box)
                .on_mouse_down(gui::MouseButton::Left, [](const gui::MouseDownEvent&, gui::Window& w,
                                                          gui::App&) { w.prevent_default(); })
                .on_click([f = button.on_click](const gui::ClickEvent&, gui::Window& w, gui::App& app) {
                    (*f)(w, app);
                });
        }
    }
    if (button.tooltip) std::move(box).tooltip(tooltip::tip_tooltip(*button.tooltip));
    if (button.icon) {
        if (auto path = gui_kit::icon_path(*button.icon))
            std::move(box).child(gui::div().flex_none().child(gui_kit::icon(*path, 16)));
    }
    if (button.full_width) {
        std::move(box).child(fit::truncate_text(gui::div().min_w(gui::px(0))).child_text(button.label));
    } else {
        std::move(box).child_text(button.label);
    }
    if (button.shortcut) {
        std::move(box).child(
            gui::div().flex_none().child(kbd::Kbd{keystroke_symbols(*button.shortcut), look.key_caps}));
    }
    return std::move(box).into_element();
}

}  // namespace ui::components::button
