#include "ui/toast.hpp"

#include <chrono>

#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui_kit/root.hpp"
#include "gui_kit/style.hpp"
#include "texts/ui_catalogue.hpp"
#include "ui/components/tooltip.hpp"
#include "ui/easing.hpp"
#include "ui/floating.hpp"
#include "ui/focus.hpp"
#include "ui/palette.hpp"
#include "ui/text_preset.hpp"

namespace ui {
namespace {

constexpr auto toast_lifetime = std::chrono::seconds(8);

gui::Task<void> dismiss_later(gui::App& app, std::uint64_t ticket) {
    co_await app.timer(toast_lifetime);
    if (app.has_global<ToastState>() && app.global<ToastState>().counter == ticket) dismiss_toast(app);
}

std::vector<gui::BoxShadow> toast_shadows(bool dark) {
    if (dark) {
        return {gui::BoxShadow{gui::Rgba{0, 0, 0, 0.6f}, {0, 20}, 60, 0},
                gui::BoxShadow{gui::Rgba{1, 1, 1, 0.08f}, {0, 0}, 0, 1}};
    }
    return {gui::BoxShadow{gui::Rgba{0, 0, 0, 0.18f}, {0, 16}, 48, 0},
            gui::BoxShadow{gui::Rgba{0, 0, 0, 0.06f}, {0, 0}, 0, 1}};
}

// A button of the toast: focusable by Tab, pressed by a click or by Enter or Space alone.
gui::Div toast_button(const char* id, const UiPalette& palette, std::function<void(gui::App&)> press,
                      gui::Window& window, gui::App& app) {
    const gui::FocusHandle focus = keyed_focus_handle(id, window, app);
    return gui::div()
        .id(id)
        .role(gui::Role::Button)
        .track_focus(focus)
        .flex_none()
        .flex_row()
        .items_center()
        .rounded(6)
        .cursor_pointer()
        .hover(gui::style().bg(palette.toast_hover))
        .focus_visible(gui::style().shadow(focus_ring_shadows(palette)))
        // A focused element with a click handler is pressed by Enter or Space alone, and the key
        // goes no further.
        .on_click([press](const gui::ClickEvent&, gui::Window&, gui::App& app) { press(app); });
}

gui::Div toast_box(const Toast& toast, const UiPalette& palette, gui::Window& window, gui::App& app) {
    auto box = gui::div()
                   .id("toast")
                   .occlude()
                   .max_w(gui::px(560))
                   .min_w(gui::px(0))
                   .flex_row()
                   .items_center()
                   .gap(gui::px(12))
                   .padding({gui::px(8), gui::px(8), gui::px(8), gui::px(toast.sticky ? 12.0f : 14.0f)})
                   .rounded(12)
                   .bg(palette.toast_background)
                   .text_color(palette.toast_text)
                   .shadow(toast_shadows(palette.dark));
    box = apply_text_preset(std::move(box), text_13_18_400);
    if (toast.sticky) {
        std::move(box)
            .border(1)
            .border_color(palette.toast_alert)
            .child(gui::div()
                       .flex_none()
                       .text_color(palette.toast_alert)
                       .child(gui_kit::icon("icons/circle-alert.svg", 16)));
    }
    std::move(box).child(gui::div()
                             .grow(1)
                             .shrink(1)
                             .basis(gui::percent(0))
                             .min_w(gui::px(0))
                             .p_y(gui::px(4))
                             .child_text(toast.message));
    if (toast.action) {
        auto callback = toast.action->callback;
        auto action = toast_button(
            "toast-action", palette,
            [callback](gui::App& app) {
                dismiss_toast(app);
                if (callback && *callback) (*callback)(app);
            },
            window, app);
        std::move(action)
            .label(toast.action->label)
            .h(gui::px(28))
            .p_x(gui::px(10))
            .whitespace_nowrap()
            .text_color(palette.toast_text)
            .bg(palette.toast_fill);
        std::move(box).child(
            apply_text_preset(std::move(action), text_13_18_500).child_text(toast.action->label));
    }
    const std::string dismiss(texts::current_texts<texts::UiCatalogue>().dismiss);
    std::move(box).child(toast_button(
                             "toast-close", palette, [](gui::App& app) { dismiss_toast(app); }, window, app)
                             .label(dismiss)
                             .size(gui::px(28))
                             .justify_center()
                             .tooltip(components::tooltip::tip_tooltip({dismiss}))
                             .child(gui_kit::icon("icons/x.svg", 14)));
    return box;
}

}  // namespace

void show_toast(Toast toast, gui::App& app) {
    if (!app.has_global<ToastState>()) app.set_global(ToastState{});
    const std::uint64_t ticket = app.update_global<ToastState>([&](ToastState& state, gui::App&) {
        state.current = std::move(toast);
        return ++state.counter;
    });
    const bool sticky = app.global<ToastState>().current->sticky;
    app.refresh_windows();
    if (!sticky) app.spawn(dismiss_later(app, ticket)).detach();
}

void dismiss_toast(gui::App& app) {
    if (!app.has_global<ToastState>() || !app.global<ToastState>().current) return;
    app.update_global<ToastState>([](ToastState& state, gui::App&) { state.current.reset(); });
    app.refresh_windows();
}

void dismiss_toast_saying(std::string_view message, gui::App& app) {
    if (!app.has_global<ToastState>() || !app.global<ToastState>().current) return;
    if (app.global<ToastState>().current->message == message) dismiss_toast(app);
}

std::optional<gui::AnyElement> toast_overlay(gui::Window& window, gui::App& app) {
    if (!app.has_global<ToastState>() || !app.global<ToastState>().current) return std::nullopt;
    const Toast& toast = *app.global<ToastState>().current;
    const UiPalette& palette = ui_palette(app);
    const bool reduce_motion = app.reduce_motion;
    gui::Animation entrance{std::chrono::milliseconds(reduce_motion ? 80 : 160), emphasized_ease};
    auto animated = gui::with_animation<gui::Div>(
        "toast", toast_box(toast, palette, window, app), std::move(entrance),
        [reduce_motion](gui::Div box, float eased) {
            std::move(box).opacity(eased);
            if (!reduce_motion)
                std::move(box).margin({gui::px((1 - eased) * 12), gui::px(0), gui::px(0), gui::px(0)});
            return box;
        });
    return gui::div()
        .absolute()
        .left(gui::px(0))
        .right(gui::px(0))
        .bottom(gui::px(20))
        .p_x(gui::px(16))
        .flex_row()
        .justify_center()
        .child(std::move(animated))
        .into_element();
}

void install_toast_layer(gui::App& app) {
    gui_kit::set_toast_layer(app, gui_kit::ToastLayer{toast_overlay});
}

}  // namespace ui
