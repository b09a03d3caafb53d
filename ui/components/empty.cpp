#include "ui/components/empty.hpp"

#include "gui/div.hpp"
#include "gui/view.hpp"
#include "gui_kit/style.hpp"
#include "ui/palette.hpp"
#include "ui/text_preset.hpp"

namespace ui::components::empty {

gui::AnyElement EmptyState::into_element() && {
    return gui::component(std::move(*this));
}

gui::AnyElement EmptyState::render(gui::Window&, gui::App& app) {
    return empty_state_render(std::move(*this), app);
}

gui::AnyElement empty_state_render(EmptyState state, gui::App& app) {
    const UiPalette& palette = ui_palette(app);
    auto tile = gui::div()
                    .size(gui::px(44))
                    .margin({gui::px(0), gui::px(0), gui::px(4), gui::px(0)})
                    .flex()
                    .items_center()
                    .justify_center()
                    .rounded(12)
                    .bg(palette.subtle)
                    .text_color(palette.muted);
    if (auto path = gui_kit::icon_path(state.icon)) std::move(tile).child(gui_kit::icon(*path, 20));
    auto column =
        gui::div()
            .id(state.id)
            .w(gui::percent(100))
            .flex_col()
            .items_center()
            .gap(gui::px(8))
            .padding({gui::px(28), gui::px(20), gui::px(28), gui::px(20)})
            .text_align(gui::TextAlign::Center)
            .child(std::move(tile))
            .child(apply_text_preset(gui::div().w(gui::percent(100)), text_15_20_600)
                       .text_color(palette.text)
                       .child_text(std::move(state.title)))
            .child(apply_text_preset(gui::div().w(gui::percent(100)).max_w(gui::px(320)), text_13_18_400)
                       .text_color(palette.muted)
                       .child_text(std::move(state.body)));
    if (state.action) {
        button::Button action{state.id.name() + "-action", std::move(state.action->label)};
        action.on_click = std::move(state.action->on_click);
        action.variant = button::ButtonVariant::Secondary;
        action.size = button::ButtonSize::Small;
        std::move(column).child(
            gui::div().margin({gui::px(6), gui::px(0), gui::px(0), gui::px(0)}).child(std::move(action)));
    }
    return std::move(column).into_element();
}

}  // namespace ui::components::empty
