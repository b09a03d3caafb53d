#include "gui_kit/button.hpp"

#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui/key_bindings.hpp"
#include "gui/view.hpp"
#include "gui_kit/actions.hpp"
#include "gui_kit/key_bindings.hpp"
#include "gui_kit/style.hpp"
#include "gui_kit/theme.hpp"

namespace gui_kit {

namespace {
struct Colors {
    std::optional<gui::Rgba> background, hover, active, border;
    gui::Rgba text;
};

Colors colors_of(ButtonStyle style, gui::App& app) {
    const auto c = [&](const char* key) { return theme_color(app, key); };
    switch (style) {
        case ButtonStyle::Primary:
            return {c("primary.background"), c("primary.hover.background"), c("primary.active.background"),
                    std::nullopt, c("primary.foreground")};
        case ButtonStyle::Danger:
            return {c("button.danger.background"), c("button.danger.hover.background"),
                    c("button.danger.active.background"), std::nullopt, c("button.danger.foreground")};
        case ButtonStyle::Ghost:
            return {std::nullopt, c("accent.background"), c("muted.background"), std::nullopt,
                    c("foreground")};
        case ButtonStyle::Outlined:
            return {std::nullopt, c("accent.background"), c("muted.background"), c("input.border"),
                    c("foreground")};
        case ButtonStyle::Default:
            break;
    }
    return {c("secondary.background"), c("secondary.hover.background"), c("muted.background"), std::nullopt,
            c("secondary.foreground")};
}

// Takes no room; while painted, answers its dialog's Enter with the button's press.
gui::AnyElement default_press(std::function<void(gui::Window&, gui::App&)> on_click,
                              gui::BoxedAction action) {
    auto hook = std::make_unique<gui::Canvas<int>>(
        nullptr, [on_click = std::move(on_click), action = std::move(action)](
                     gui::Bounds, int&, gui::Window& window, gui::App&) {
            window.on_enclosing_action<PressDefault>(
                dialog_context, [on_click, action](const PressDefault&, gui::Window& w, gui::App& app) {
                    if (on_click) {
                        on_click(w, app);
                    } else {
                        w.dispatch_erased_action(action.type(), action.data(), app);
                    }
                });
        });
    hook->style.position = gui::Position::Absolute;
    hook->style.width = hook->style.height = gui::px(0);
    return hook;
}

}  // namespace

gui::AnyElement Button::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement Button::render_box(bool open, gui::Window& window, gui::App& app) {
    struct State {
        gui::FocusHandle focus;
    };
    auto state = window.use_keyed_state<State>(gui::ElementId(id_ + "-state"),
                                               [&] { return State{app.new_focus_handle()}; });
    const Colors colors = colors_of(style_, app);
    const bool icon_only = icon_ && !label_;
    auto box = gui::div()
                   .id(gui::ElementId(id_))
                   .role(gui::Role::Button)
                   .label(label_.value_or(tooltip_.value_or("")))
                   .disabled(disabled_)
                   .selected(selected_)
                   .expanded(open)
                   .flex_row()
                   .items_center()
                   .justify_center()
                   .gap(gui::px(6))
                   .flex_none()
                   .h(gui::px(28))
                   .rounded(6)
                   .text_size(gui::px(13))
                   .line_height(gui::px(18))
                   .font_weight(500)
                   .whitespace_nowrap()
                   .text_color(colors.text);
    if (icon_only) {
        std::move(box).w(gui::px(28));
    } else {
        std::move(box).p_x(gui::px(padding_x_));
    }
    if (colors.border) std::move(box).border(1).border_color(*colors.border);
    if (colors.background) std::move(box).bg(*colors.background);
    if (selected_ || open) std::move(box).bg(colors.active.value_or(theme_color(app, "muted.background")));
    if (disabled_) {
        std::move(box).opacity(0.5f).cursor(gui::CursorStyle::NotAllowed);
    } else {
        std::move(box)
            .cursor_pointer()
            .track_focus(state->focus)
            .focus_visible(gui::style().shadow(focus_ring(app)));
        if (colors.hover) std::move(box).hover(gui::style().bg(*colors.hover));
        if (colors.active) std::move(box).active(gui::style().bg(*colors.active));
        if (!menu_) {
            std::move(box).on_click(
                [f = on_click_, action = action_](const gui::ClickEvent&, gui::Window& w, gui::App& app) {
                    if (f) {
                        f(w, app);
                    } else if (!action.empty()) {
                        w.dispatch_erased_action(action.type(), action.data(), app);
                    }
                });
        }
    }
    if (tooltip_ && !open) {
        std::optional<std::string> keys;
        if (!action_.empty() && app.has_global<gui::Keymap>())
            keys = key_label_for(app.global<gui::Keymap>(), action_);
        std::move(box).tooltip([title = *tooltip_, keys](gui::Window&, gui::App& app) {
            return tooltip_card(app, title, keys);
        });
    }
    if (default_ && !disabled_ && !menu_ && (on_click_ || !action_.empty()))
        std::move(box).child(default_press(on_click_, action_));
    if (icon_) std::move(box).child(gui_kit::icon(*icon_, 16));
    if (label_) std::move(box).child_text(*label_);
    if (menu_) std::move(box).child(gui_kit::icon("icons/chevron-down.svg", 14));
    return std::move(box).into_element();
}

gui::AnyElement Button::render(gui::Window& window, gui::App& app) {
    if (!menu_ || disabled_) return render_box(false, window, app);
    auto self = std::make_shared<Button>(std::move(*this));
    auto items = self->menu_;
    return gui_kit::dropdown_menu(
        self->id_ + "-dropdown",
        [self](bool open, gui::Window& w, gui::App& app) { return self->render_box(open, w, app); }, items,
        self->menu_options_);
}

}  // namespace gui_kit
