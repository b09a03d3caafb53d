#include "gui/elements.hpp"
#include "gui_kit/style.hpp"
#include "shell/home/home_parts.hpp"
#include "shell/home/welcome_sheet.hpp"
#include "ui/text_preset.hpp"

namespace shell::home::view {

gui::AnyElement welcome_choice_card(const WelcomeChoice& choice, const ui::UiPalette& palette,
                                    gui::Window& window, gui::App& app) {
    auto card = focusable(gui::div(), gui::ElementId(choice.id), gui::Role::RadioButton, choice.title,
                          palette, window, app)
                    .toggled(choice.selected)
                    .w(gui::percent(100))
                    .p(gui::px(14))
                    .flex()
                    .flex_row()
                    .items(gui::Align::Start)
                    .gap(gui::px(14))
                    .rounded(12)
                    .border(1);
    if (choice.selected) {
        std::move(card).border_color(palette.accent).bg(palette.selection);
    } else {
        std::move(card).border_color(palette.border).hover(gui::style().bg(palette.hover));
    }
    auto icon_box = gui::div()
                        .size(gui::px(40))
                        .flex_none()
                        .flex()
                        .items_center()
                        .justify_center()
                        .rounded(12)
                        .relative()
                        .child(fill_layer(palette.subtle, corners(12)))
                        .text_color(palette.muted)
                        .child(gui_kit::icon(icon_file(choice.icon), 20));
    auto texts = fill_column(2)
                     .child(ui::apply_text_preset(gui::div(), ui::text_13_18_600)
                                .text_color(palette.text)
                                .child_text(choice.title))
                     .child(ui::apply_text_preset(gui::div(), ui::text_12_16_400)
                                .text_color(palette.muted)
                                .child_text(choice.body));
    std::move(card).child(std::move(icon_box)).child(std::move(texts));
    return activatable(std::move(card), choice.on_choose).into_element();
}

}  // namespace shell::home::view
