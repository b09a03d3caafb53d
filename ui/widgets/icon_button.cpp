#include "ui/widgets/icon_button.hpp"

#include "gui/div.hpp"
#include "gui/key_bindings.hpp"
#include "gui/view.hpp"
#include "gui_kit/key_bindings.hpp"
#include "gui_kit/style.hpp"
#include "gui_kit/theme.hpp"

namespace ui::widgets {
namespace {
struct Pressed {
    bool on = false;
};
}  // namespace

gui::AnyElement IconButton::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement IconButton::render(gui::Window& window, gui::App& app) {
    return icon_button_render(std::move(*this), window, app);
}

gui::AnyElement icon_button_render(IconButton button, gui::Window& window, gui::App& app) {
    const auto pressed = window.use_keyed_state<Pressed>(button.id, [] { return Pressed{}; });
    const gui::Rgba foreground = gui_kit::theme_color(app, "foreground");
    const gui::Rgba muted = gui_kit::theme_color(app, "muted.foreground");
    const gui::Rgba icon_color = button.disabled   ? muted.scale_alpha(0.45f)
                                 : button.selected ? foreground
                                                   : muted;
    const std::string label = button.tooltip_text ? *button.tooltip_text
                              : button.tip        ? button.tip->title
                                                  : "";
    auto box = gui::div()
                   .id(button.id)
                   .role(gui::Role::Button)
                   .label(label)
                   .description(!button.tooltip_text && button.tip && button.tip->description
                                    ? *button.tip->description
                                    : "")
                   .selected(button.selected)
                   .disabled(button.disabled)
                   .size(gui::px(28))
                   .flex_none()
                   .flex_row()
                   .items_center()
                   .justify_center()
                   .rounded(6)
                   .text_color(icon_color);
    if (button.selected) std::move(box).bg(foreground.scale_alpha(0.12f));
    // Marks the press as taken, disabled or not, so nothing beneath reacts to it.
    std::move(box)
        .on_mouse_down(gui::MouseButton::Left,
                       [pressed](const gui::MouseDownEvent&, gui::Window& w, gui::App&) {
                           w.prevent_default();
                           pressed->on = true;
                           w.refresh();
                       })
        .on_hover([pressed](bool hovered, gui::Window& w, gui::App&) {
            if (hovered || !pressed->on) return;
            pressed->on = false;
            w.refresh();
        });
    if (!button.disabled) {
        std::move(box)
            .cursor_pointer()
            .hover(gui::style().bg(foreground.scale_alpha(0.07f)))
            .active(gui::style().bg(foreground.scale_alpha(0.12f)))
            .on_click([on_click = button.on_click, action = button.action](const gui::ClickEvent& event,
                                                                           gui::Window& w, gui::App& app) {
                if (on_click && *on_click) {
                    (*on_click)(event, w, app);
                } else if (!action.empty()) {
                    w.dispatch_erased_action(action.type(), action.data(), app);
                }
            });
    }
    if (!pressed->on && (button.tooltip_text || button.tip)) {
        std::function<gui::AnyElement(gui::Window&, gui::App&)> build;
        if (button.tooltip_text) {
            std::optional<std::string> keys;
            if (!button.action.empty() && app.has_global<gui::Keymap>())
                keys = gui_kit::key_label_for(app.global<gui::Keymap>(), button.action);
            build = [title = *button.tooltip_text, keys](gui::Window&, gui::App& app) {
                return gui_kit::tooltip_card(app, title, keys);
            };
        } else {
            build = components::tooltip::tip_tooltip(*button.tip);
        }
        // A tooltip asked for before a press may come up after it: it shows nothing then.
        std::move(box).tooltip([pressed, build = std::move(build)](gui::Window& w, gui::App& app) {
            return pressed->on ? gui::empty() : build(w, app);
        });
    }
    return std::move(box).child(std::move(button.icon).size(gui::px(16))).into_element();
}

}  // namespace ui::widgets
