#include "shell/home/home_parts.hpp"

#include "gui/elements.hpp"
#include "gui_kit/style.hpp"
#include "ui/components/tooltip.hpp"
#include "ui/decoration.hpp"
#include "ui/floating.hpp"
#include "ui/focus.hpp"
#include "ui/text_preset.hpp"

namespace shell::home::view {

gui::Rgba accent_rgba(const AccentColor& color) {
    return gui::hsla(color.hue, color.saturation, color.lightness, color.alpha);
}

gui::AnyElement fill_layer(gui::Rgba color, gui::Corners<float> radii) {
    return ui::decoration(gui::div().absolute().inset(gui::px(0)).bg(color).corner_radii(radii));
}

std::string icon_file(std::string_view name) {
    if (name.starts_with("icons/")) return std::string(name);
    return "icons/" + std::string(name) + ".svg";
}

gui::AnyElement section_header(std::string title, std::optional<gui::AnyElement> trailing,
                               const ui::UiPalette& palette) {
    auto row = gui::div()
                   .flex()
                   .flex_row()
                   .items_center()
                   .justify_between()
                   .margin({gui::px(28), gui::px(0), gui::px(12), gui::px(0)})
                   .child(ui::apply_text_preset(gui::div(), ui::text_15_20_600)
                              .text_color(palette.text)
                              .child_text(std::move(title)));
    if (trailing) std::move(row).child(std::move(*trailing));
    return std::move(row).into_element();
}

gui::AnyElement titled_section(std::string title, std::optional<gui::AnyElement> trailing,
                               gui::AnyElement body, const ui::UiPalette& palette) {
    return gui::div()
        .flex()
        .flex_col()
        .child(section_header(std::move(title), std::move(trailing), palette))
        .child(std::move(body))
        .into_element();
}

gui::AnyElement heading_row(const ui::TextPreset& title_style, std::string title, std::string intro,
                            std::optional<gui::AnyElement> trailing, float bottom_margin,
                            const ui::UiPalette& palette) {
    auto texts = gui::div()
                     .flex()
                     .flex_col()
                     .grow(1)
                     .shrink(1)
                     .basis(gui::px(0))
                     .min_w(gui::px(260))
                     .gap(gui::px(6))
                     .child(ui::apply_text_preset(gui::div(), title_style)
                                .text_color(palette.text)
                                .child_text(std::move(title)))
                     .child(ui::apply_text_preset(gui::div(), ui::text_14_20_400)
                                .text_color(palette.muted)
                                .child_text(std::move(intro)));
    auto row = gui::div()
                   .flex()
                   .flex_row()
                   .flex_wrap()
                   .items(gui::Align::End)
                   .justify_between()
                   .gap(gui::px(24))
                   .margin({gui::px(0), gui::px(0), gui::px(bottom_margin), gui::px(0)})
                   .child(std::move(texts));
    if (trailing) std::move(row).child(std::move(*trailing));
    return std::move(row).into_element();
}

gui::AnyElement page_header(std::string title, std::string intro, std::optional<gui::AnyElement> trailing,
                            const ui::UiPalette& palette) {
    return heading_row(ui::text_22_28_650, std::move(title), std::move(intro), std::move(trailing), 8,
                       palette);
}

gui::AnyElement icon_tile(gui::Rgba color, std::string_view icon, float side, float icon_size,
                          const ui::UiPalette& palette) {
    return gui::div()
        .size(gui::px(side))
        .flex_none()
        .flex()
        .items_center()
        .justify_center()
        .rounded(side >= 40 ? 12 : 8)
        .relative()
        .child(fill_layer(color, corners(side >= 40 ? 12 : 8)))
        .text_color(palette.on_accent)
        .child(gui_kit::icon(icon_file(icon), icon_size))
        .into_element();
}

gui::AnyElement list_card(const ListCardRecord& card, std::string_view prefix, const ui::UiPalette& palette,
                          gui::Window& window, gui::App& app) {
    const gui::ElementId id(std::string(prefix) + card.id);
    auto box = focusable(gui::div(), id, gui::Role::Button, card.title, palette, window, app)
                   .description(card.subtitle)
                   .flex()
                   .flex_row()
                   .items_center()
                   .gap(gui::px(10))
                   .p_x(gui::px(12))
                   .p_y(gui::px(10))
                   .min_w(gui::px(0))
                   .rounded(12)
                   .border(1)
                   .border_color(palette.border)
                   .hover(gui::style().bg(palette.hover))
                   .active(gui::style().bg(palette.pressed))
                   .child(gui::div()
                              .size(gui::px(32))
                              .flex_none()
                              .flex()
                              .items_center()
                              .justify_center()
                              .rounded(8)
                              .relative()
                              .child(fill_layer(palette.subtle, corners(8)))
                              .text_color(palette.muted)
                              .child(gui_kit::icon(icon_file(card.icon), 16)))
                   .child(gui::div()
                              .flex()
                              .flex_col()
                              .min_w(gui::px(0))
                              .child(ui::apply_text_preset(gui::div(), ui::text_13_18_600)
                                         .text_color(palette.text)
                                         .child_text(card.title))
                              .child(ui::apply_text_preset(gui::div(), ui::text_12_16_400)
                                         .text_color(palette.muted)
                                         .child_text(card.subtitle)));
    if (card.tooltip_body) {
        std::move(box).tooltip(
            ui::components::tooltip::tip_tooltip({.title = card.title, .description = *card.tooltip_body}));
    }
    return activatable(std::move(box),
                       [action = card.action](gui::Window& window, gui::App& app) {
                           if (action) (*action)(window.id(), app);
                       })
        .into_element();
}

gui::Div fill_column(float gap) {
    return gui::div().flex().flex_col().grow(1).shrink(1).basis(gui::px(0)).min_w(gui::px(0)).gap(gui::px(gap));
}

gui::Div card_grid(int columns, float gap) {
    return gui::div().relative().grid(columns).gap(gui::px(gap));
}

std::vector<StartCard> combine_content_items(const std::vector<StartCard>& first,
                                             const std::vector<StartCard>& second) {
    std::vector<StartCard> combined;
    combined.reserve(first.size() + second.size());
    combined.insert(combined.end(), first.begin(), first.end());
    combined.insert(combined.end(), second.begin(), second.end());
    return combined;
}

}  // namespace shell::home::view
